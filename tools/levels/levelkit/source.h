// source.h: the level kit reads level sources with the game's own reader (world/level_source.h).
#pragma once

#include "levelkit/voxels.h"
#include "world/level_source.h"

namespace levelkit {

using Source = drennik::Levelsource;
using drennik::parse_source;
using drennik::read_source;

}  // namespace levelkit
