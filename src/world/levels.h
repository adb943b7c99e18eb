// levels.h: the levels the game plays, in order: each one's file in the data directory, where the probe
// starts and its title; after the last comes the sandbox, "save". The one list the game, its titles,
// the level kit, the benchmarks and the tests read; tests/levels/level_list_test.cpp holds the copies
// outside the code (the sources' starts, places.py, packaging, the manual) to it.
#pragma once

#include "math/c3_tpl.h"

namespace drennik {

struct Level {
  const char* file;
  C3_tpl<float> start;
  const char* title;
};

struct Levels {
  static constexpr int count = 6;
  // Whether number is one of the levels played in order (1 to count) rather than the sandbox.
  static bool played(int number) { return number >= 1 && number <= count; }
  // Level number 1 to count; the sandbox for any other number.
  static const Level& at(int number);
  // "save", with the start the probe has of its own.
  static const Level& sandbox();
};

}  // namespace drennik
