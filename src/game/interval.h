// interval.h: a trigger that fires once per period of the level's clock, catching up after a gap.
#pragma once

#include <cstdint>

namespace drennik {

class Interval {
 public:
  // A period of 0 or less never fires.
  explicit Interval(int period);

  // True when a period has passed since the last firing; the mark moves one period per firing.
  bool check(int now);

  std::int32_t get_mark() const { return mark; }

 private:
  std::int32_t period;
  std::int32_t mark = 0;
};

}  // namespace drennik
