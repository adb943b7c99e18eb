// wallcontact.cpp: charges for a push: at once when it begins, then at each sixtieth of a second it lasts.
#include "game/wallcontact.h"

#include <cmath>

namespace drennik {

namespace {

constexpr std::uint64_t units_per_ms = 60;
constexpr std::uint64_t charge_period = 1000;

}  // namespace

unsigned Wallcontact::tick(unsigned ms, float share) {
  const std::uint64_t start = now;
  const std::uint64_t span = ms * units_per_ms;
  if (!(share > 0)) {
    now += span;
    return 0;
  }
  now += share >= 1 ? span : static_cast<std::uint64_t>(std::llround(static_cast<double>(span) * share));
  // A push that begins after a pause pays at once; one that breaks off for less than a sixtieth and
  // goes on pays no more than had it never broken off.
  if (next < start) next = start;
  unsigned charges = 0;
  while (next < now) {
    ++charges;
    next += charge_period;
  }
  return charges;
}

}  // namespace drennik
