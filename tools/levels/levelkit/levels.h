// levels.h: the levels the game ships, in play order, with the starts the game gives them.
#pragma once

#include <vector>

#include "math/c3_tpl.h"

namespace levelkit {

struct Shipped {
  const char* file;  // in data/; the source is levels/<file>.lvl
  C3_tpl<float> start;
  const char* idea;
};

// The six levels, then the sandbox "save" that follows the sixth.
const std::vector<Shipped>& shipped_levels();

}  // namespace levelkit
