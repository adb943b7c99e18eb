// level_source.h: level sources: boxes of cells filled and carved on a grid, read from text, and the
// octree they make.
#pragma once

#include <string>

#include "math/c3_tpl.h"
#include "world/voxels.h"

namespace drennik {

// A level as its source says it: the cells and, if given, where the probe starts.
struct Levelsource {
  Voxels voxels;
  bool has_start = false;
  C3_tpl<float> start;
};

// The source language, one command a line, '#' starts a comment:
//   depth D                      cells of 80 / 2^D units; first command, D from 1 to 7
//   solid x0 y0 z0 x1 y1 z1      fill the cells x0 <= x < x1 (same for y, z)
//   empty x0 y0 z0 x1 y1 z1      carve them out again
//   shell x0 y0 z0 x1 y1 z1 [t]  the walls, t cells thick (1 if left out), of that box; inside carved
//   lattice x0 y0 z0 x1 y1 z1    a 3D chequerboard of cells (x + y + z even solid, the rest carved):
//                                two cells thick it stops the probe, and every face looks into a gap
//   start x y z                  the probe's start in world units; must be free
// Commands apply in order, so later ones overwrite earlier ones. On failure, error holds
// "origin:line: reason".
bool parse_source(const std::string& text, const std::string& origin, Levelsource& out, std::string& error);
// Whether a point in world units lies in the level's cube (its faces included): a start outside it,
// or not a number, is no place to play from.
bool in_cube(C3_tpl<float> point);
bool read_source(const std::string& path, Levelsource& out, std::string& error);

class Block;

// Builds the octree of these cells: split down to the cells, every leaf made solid or empty, then
// normalised. Fails, saying why, when the whole cube is one kind: the game would split such a root
// into eight solid blocks.
bool build_tree(const Voxels& cells, Block& root, std::string& error);

}  // namespace drennik
