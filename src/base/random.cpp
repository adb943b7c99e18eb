// random.cpp: the game's one generator (glibc's rand(), number for number), and the shuffle of amounts.
#include "base/random.h"

#include <cstdint>
#include <ctime>

namespace drennik {

bool seeded = false;
static Random* sirg = nullptr;

namespace {

// The additive feedback generator behind glibc's rand() (x[i] = x[i-3] + x[i-31], the top 31 bits
// out), seeded as glibc seeds it: a recorded run plays the same particles on every C library,
// in a browser too.
class Glibcrand {
 public:
  void seed(unsigned seed) {
    // glibc takes a seed of 0 as 1, and the seed as a signed 32-bit number.
    std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1u : seed);
    state_[0] = word;
    for (int i = 1; i < degree; ++i) {
      const std::int32_t hi = word / 127773;
      const std::int32_t lo = word % 127773;
      word = 16807 * lo - 2836 * hi;
      if (word < 0) word += 2147483647;
      state_[i] = word;
    }
    front_ = separation;
    rear_ = 0;
    for (int i = 0; i < 10 * degree; ++i) next();
  }

  unsigned next() {
    const std::uint32_t sum =
        static_cast<std::uint32_t>(state_[front_]) + static_cast<std::uint32_t>(state_[rear_]);
    state_[front_] = static_cast<std::int32_t>(sum);
    front_ = (front_ + 1) % degree;
    rear_ = (rear_ + 1) % degree;
    return sum >> 1;
  }

 private:
  static constexpr int degree = 31;
  static constexpr int separation = 3;
  std::int32_t state_[degree] = {};
  int front_ = 0;
  int rear_ = 0;
};

// Unseeded, it draws as glibc's rand() does before any srand: as if seeded with 1.
Glibcrand& generator() {
  static Glibcrand* g = [] {
    auto* made = new Glibcrand();
    made->seed(1);
    return made;
  }();
  return *g;
}

}  // namespace

void Random::sseed() { sseed(static_cast<unsigned>(time(nullptr))); }

void Random::sseed(unsigned seed) {
  generator().seed(seed);
  seeded = true;
}

unsigned Random::sget() { return generator().next(); }
int Random::sget(unsigned n) { return static_cast<int>(sget() % n); }
float Random::sgetf() { return static_cast<float>(sget(100000)) / 100000.0f; }
bool Random::sboolean() { return sget(2) == 1; }
int Random::ssign() { return sboolean() ? -1 : 1; }

Random* Random::instance() {
  if (!sirg) sirg = new Random();
  return sirg;
}

unsigned Random::get() { return generator().next(); }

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
