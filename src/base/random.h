// random.h: the game's dice: one generator, glibc's rand() sequence on every platform.
#pragma once

#include <vector>

namespace drennik {

class Random {
 public:
  static void sseed();
  static void sseed(unsigned seed);
  static unsigned sget();
  // 0 .. n-1; n must be at least 1.
  static int sget(unsigned n);
  // 0 .. 0.99999 in steps of 0.00001.
  static float sgetf();
  static bool sboolean();
  // Kept because the game's design names it; the game never calls it.
  static int ssign();
  // The shared object and its members: kept because the game's design names them; the game never
  // calls them.
  static Random* instance();

  unsigned get();
  // 0 for n of 0 or 1, without drawing a number.
  unsigned get(unsigned n);
  bool boolean();
  // Moves a random share of each value in the first half to its partner in the second half.
  std::vector<int> randomize(std::vector<int> v);
};

extern bool seeded;

}  // namespace drennik
