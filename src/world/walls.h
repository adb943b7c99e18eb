// walls.h: the faces of the level a player can ever see, and whether a small box is buried in rock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// The most wall faces a level may have. More, and the slowest renderer (llvmpipe on one thread) draws
// it at under 30 frames a second: measured on checkerboards of leaves around the start, a dense one of
// 17 496 faces drew at 30.7 and one of 12 288 at 32.9 (docs/speed.md); the shipped levels have 4 486 to
// 6 566.
constexpr std::size_t most_wall_faces = 16000;

// Whether the level under root is within most_wall_faces; when not, why holds its figure and the
// limit ("331776 wall faces, more than the 16000 ...").
bool drawable_in_time(const Block& root, std::string& why);

// Whether a box (world units) lies wholly inside solid leaves; touching open space at a face is
// enough to be seen.
bool is_buried(const Block& root, const Box3_tpl<float>& world_box);

}  // namespace drennik
