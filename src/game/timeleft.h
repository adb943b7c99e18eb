// timeleft.h: a countdown in milliseconds, drawn as a bar that shrinks as time runs out.
#pragma once

#include <cstdint>

#include "math/c3_tpl.h"

namespace drennik {

class Timeleft {
 public:
  explicit Timeleft(unsigned total);

  void reset();
  bool over() const;
  // Counts ms more; true once the time is up.
  bool tick(unsigned ms);
  // Share of the time left, 0 to 100.
  int percent() const;
  void dim(C3_tpl<int> colour, C3_tpl<float> scale, C3_tpl<float> position);
  // Needs the 2D overlay; nothing once the share left is 0.
  void draw() const;

  std::uint32_t get_total() const { return total; }
  std::uint32_t get_elapsed() const { return elapsed; }

 private:
  C3_tpl<float> scale;
  C3_tpl<float> position;
  C3_tpl<int> colour;
  std::uint32_t total;
  std::uint32_t elapsed = 0;
};

// A bar of `percent` cells, colour, scale and position applied; shared by both gauges.
void gauge_bar(C3_tpl<float> scale, C3_tpl<float> position, C3_tpl<int> colour, int percent);

}  // namespace drennik
