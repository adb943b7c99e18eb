// wallcontact.h: what a push against a wall costs: one charge per sixtieth of a second of game clock.
#pragma once

#include <cstdint>

namespace drennik {

// A push is charged by the game clock it lasts, not by the ticks it spans: fast and slow machines pay
// the same for the same push, and 60 ticks a second pay one charge a tick of contact.
class Wallcontact {
 public:
  // Advances the clock by a tick of ms; returns the charges due for it, none when the probe's step of
  // this tick did not meet a wall.
  unsigned tick(unsigned ms, bool touching) { return tick(ms, touching ? 1.0f : 0.0f); }
  // The same for a push that took share (0 to 1) of the tick's step: the wall's share of the step is
  // the share of the tick charged, so a graze pays in proportion and a step away from the wall nothing.
  unsigned tick(unsigned ms, float share);

 private:
  // Both in sixtieths of a millisecond, so that a sixtieth of a second is a whole 1000. The clock goes
  // on at the full rate between pushes and at the push's share during one.
  std::uint64_t now = 0;
  // The earliest time the next charge falls due.
  std::uint64_t next = 0;
};

}  // namespace drennik
