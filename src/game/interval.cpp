// interval.cpp: the detector's rhythm; a late clock gets its missed firings one call at a time.
#include "game/interval.h"

namespace drennik {

Interval::Interval(int period_ms) : period(period_ms) {}

bool Interval::check(int now) {
  if (period <= 0) return false;
  // Summed in 64 bits: near the top of int the next mark must not wrap to a negative time.
  const std::int64_t next = static_cast<std::int64_t>(mark) + period;
  if (next > now) return false;
  mark = static_cast<std::int32_t>(next);
  return true;
}

}  // namespace drennik
