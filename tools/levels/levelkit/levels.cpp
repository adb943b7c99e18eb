// levels.cpp: the game's levels and its sandbox in one list for the kit.
#include "levelkit/levels.h"

namespace levelkit {

const std::vector<drennik::Level>& shipped_levels() {
  static const std::vector<drennik::Level> table = [] {
    std::vector<drennik::Level> all;
    for (int number = 1; drennik::Levels::played(number); ++number)
      all.push_back(drennik::Levels::at(number));
    all.push_back(drennik::Levels::sandbox());
    return all;
  }();
  return table;
}

}  // namespace levelkit
