// particle_cells.h: the level cut into cells of 8 units; after the walls are drawn each cell that holds
// particles in view is asked once whether any of its box could still show.
#pragma once

#include <cstdint>

#include "math/box3_tpl.h"
#include "math/c3_tpl.h"

namespace drennik {

class Particlecells {
 public:
  static constexpr int per_edge = 10;
  static constexpr int count = per_edge * per_edge * per_edge;
  static constexpr float edge = 8.0f;

  // The cell of a point in world units; points outside the level go to the nearest cell.
  static std::uint16_t cell_of(C3_tpl<float> world);
  // Whether the driver answers occlusion queries and they are switched on; looked up once with the
  // context current.
  static bool available();
  // Without queries every cell counts as seen (the plain path); tests and benchmarks compare the two.
  static void use_queries(bool on);

  // A new frame: no cell holds anything yet.
  void begin();
  // Grows the cell's box by the box (world units) a particle is drawn in.
  void add(std::uint16_t cell, const Box3_tpl<float>& box);
  // Fewer particles than this cost less to draw than waiting for the answers: all cells count as seen.
  static constexpr int fewest_asked = 128;

  // Draws each cell's box invisibly against the depth the walls left, with the camera current, and
  // keeps which of them showed at least one pixel. A box around the eye is taken as seen.
  void test();
  // Every cell counts as seen, none asked: where something finer judges the particles.
  void all_seen();
  bool seen(std::uint16_t cell) const { return visible[cell]; }

 private:
  Box3_tpl<float> boxes[count];
  bool visible[count] = {};
  bool filled[count] = {};
  std::uint16_t used[count] = {};
  int used_count = 0;
  int particle_count = 0;
};

}  // namespace drennik
