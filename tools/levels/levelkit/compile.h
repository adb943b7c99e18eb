// compile.h: turning cells into the game's octree and a level file, and a level file back into cells.
#pragma once

#include <string>

#include "levelkit/voxels.h"
#include "world/level_source.h"

namespace levelkit {

using drennik::build_tree;

// Reads a source, builds its tree and writes the level file; the start, if the source names one,
// must be free for the probe.
bool compile_source(const std::string& source_path, const std::string& level_path, std::string& error);

// The cells of a tree at the depth of its deepest leaf (at most 7).
Voxels cells_of(const drennik::Block& root);

}  // namespace levelkit
