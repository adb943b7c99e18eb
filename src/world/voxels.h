// voxels.h: a level as a cube of equal cells, the form level sources are written in and the level kit
// searches.
#pragma once

#include <cstddef>
#include <vector>

#include "math/c3_tpl.h"

namespace drennik {

// The level cube cut into n x n x n cells, n = 2^depth; world coordinates run 0..80 on each axis.
struct Voxels {
  int depth = 0;
  int n = 1;
  std::vector<unsigned char> solid;  // 1 for a solid cell; index x + n * (y + n * z)

  Voxels() : solid(1, 0) {}
  explicit Voxels(int depth_);

  bool inside(int x, int y, int z) const { return x >= 0 && y >= 0 && z >= 0 && x < n && y < n && z < n; }
  // Cells beyond the cube are open space.
  bool at(int x, int y, int z) const { return inside(x, y, z) && solid[index(x, y, z)]; }
  void set(int x, int y, int z, bool s) {
    if (inside(x, y, z)) solid[index(x, y, z)] = s ? 1 : 0;
  }
  std::size_t index(int x, int y, int z) const { return static_cast<std::size_t>(x + n * (y + n * z)); }
  // Edge of one cell in world units.
  float cell() const;
  long count_solid() const;
};

// The answer Map::does_collide(p, r) gives for the same level: p grown into a cube of
// half-edge r touches a solid cell, bounds inclusive.
bool collides(const Voxels& v, C3_tpl<float> p, float r);

}  // namespace drennik
