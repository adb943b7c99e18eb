// wallcontact.cpp: charges for a push: at once when it begins, then at each sixtieth of a second it lasts.
#include "game/wallcontact.h"

namespace drennik {

namespace {

constexpr std::uint64_t units_per_ms = 60;
constexpr std::uint64_t charge_period = 1000;

}  // namespace

unsigned Wallcontact::tick(unsigned ms, bool touching) {
  const std::uint64_t start = now;
  now += ms * units_per_ms;
  if (!touching) return 0;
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
