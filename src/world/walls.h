// walls.h: the faces of the level a player can ever see, and whether a small box is buried in rock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/box3_tpl.h"
#include "math/c3_tpl.h"
#include "world/block.h"

namespace drennik {

// The deepest block's edge is one grid unit: the level is this many units along each edge.
constexpr std::int32_t wall_grid = 1 << deepest_level;

// One face of a solid leaf, in grid units.
struct Wallface {
  C3_tpl<std::int32_t> corner;  // the leaf's minimum corner
  std::int32_t size;            // the leaf's edge
  int side;                     // as Cube::face_corners: left, right, bottom, top, back, front
};

struct Walls {
  std::vector<Wallface> faces;
  // Solid leaves with at least one face kept, and those with none.
  std::size_t seen_leaves = 0;
  std::size_t buried_leaves = 0;
};

// Every face of a solid leaf that is not wholly covered by solid leaves across it; faces on the
// level's outer boundary border the outside and are kept. Does not depend on any view.
void find_walls(const Block& root, Walls* walls);

// Whether a box (world units) lies wholly inside solid leaves; touching open space at a face is
// enough to be seen.
bool is_buried(const Block& root, const Box3_tpl<float>& world_box);

}  // namespace drennik
