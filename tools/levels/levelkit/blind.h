// blind.h: the blind passages of a level: openings off the way out that lead nowhere.
#pragma once

#include "levelkit/voxels.h"
#include "levelkit/wayout.h"
#include "math/c3_tpl.h"

namespace levelkit {

// Free space farther than this (world units) from the way out is off it: more than a corridor 10 units
// wide and the outer corner of its turns, so a pocket of such cells is a passage of its own.
constexpr float blind_reach = 13.5f;

// Counts the pockets of far free space the probe can reach from start that do not lead out of the
// cube: each one a blind passage the player may take. The cube's free border cells lead out, so a
// pocket that touches them is no blind passage.
// When seeing_out is given it gets how many of them show the outside from some cell of theirs, along
// a straight line to a neighbour's direction: blue a player could take for the way out.
int count_blind_passages(const Voxels& cells, C3_tpl<float> start, const WayOut& way,
                         int* seeing_out = nullptr);

}  // namespace levelkit
