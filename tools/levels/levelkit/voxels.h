// voxels.h: the level kit's cube of cells is the game's own (world/voxels.h).
#pragma once

#include "world/voxels.h"

namespace levelkit {

using drennik::collides;
using drennik::Voxels;

}  // namespace levelkit
