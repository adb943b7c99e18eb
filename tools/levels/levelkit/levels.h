// levels.h: the levels the game ships, in play order and then the sandbox, as the level kit walks them.
#pragma once

#include <vector>

#include "world/levels.h"

namespace levelkit {

// The six levels, then the sandbox "save" that follows the sixth: the game's own list. A level's file
// is in data/, its source levels/<file>.lvl.
const std::vector<drennik::Level>& shipped_levels();

}  // namespace levelkit
