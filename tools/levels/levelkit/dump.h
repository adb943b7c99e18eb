// dump.h: a level file turned back into a level source that compiles to the same tree.
#pragma once

#include <string>
#include <vector>

#include "levelkit/voxels.h"
#include "math/c3_tpl.h"

namespace drennik {
class Block;
}

namespace levelkit {

// One filled box of cells, x0 <= x < x1 and the same for y and z.
struct Box {
  int x0, y0, z0, x1, y1, z1;
};

// The solid cells as boxes that do not overlap: each grown from its first cell along x, then y,
// then z, as far as every cell it takes is solid and not yet taken.
std::vector<Box> merge_boxes(const Voxels& cells);

// One box per solid leaf of the normalised tree of these cells, in leaf coordinates.
std::vector<Box> leaf_boxes(const Voxels& cells);

// The source text of these cells: a header naming origin, the depth, the start if given, and
// whichever of the two box lists is shorter.
std::string source_text(const Voxels& cells, const std::string& origin, const C3_tpl<float>* start);

// Reads a level file as the game does and writes a source for it. Fails, saying why, when the file
// cannot be read, when the level is one kind all through (the compiler refuses such a cube), when
// the start is not free, or when the source cannot be written.
bool dump_level(const std::string& level_path, const std::string& source_path, const C3_tpl<float>* start,
                std::string& error);

}  // namespace levelkit
