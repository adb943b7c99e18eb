// random.cpp: seeding and drawing from rand(), and the pairwise shuffle of amounts.
#include "base/random.h"

#include <cstdlib>
#include <ctime>

namespace drennik {

bool seeded = false;
static Random* sirg = nullptr;

void Random::sseed() { sseed(static_cast<unsigned>(time(nullptr))); }

void Random::sseed(unsigned seed) {
  srand(seed);
  seeded = true;
}

unsigned Random::sget() { return static_cast<unsigned>(rand()); }
int Random::sget(unsigned n) { return static_cast<int>(sget() % n); }
float Random::sgetf() { return static_cast<float>(sget(100000)) / 100000.0f; }
bool Random::sboolean() { return sget(2) == 1; }
int Random::ssign() { return sboolean() ? -1 : 1; }

Random* Random::instance() {
  if (!sirg) sirg = new Random();
  return sirg;
}

unsigned Random::get() { return static_cast<unsigned>(rand()); }

unsigned Random::get(unsigned n) {
  if (n <= 1) return 0;
  return get() % n;
}

bool Random::boolean() { return sget(2) == 1; }

std::vector<int> Random::randomize(std::vector<int> v) {
  const size_t half = v.size() / 2;
  for (size_t i = 0; i < half; ++i) {
    int k = v[i] / 2;
    int a = static_cast<int>(get(k > 0 ? static_cast<unsigned>(k) : 0u));
    v[i] -= a + 1;
    v[i + half] += a + 1;
  }
  return v;
}

}  // namespace drennik
