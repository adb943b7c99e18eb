// energy.h: the probe's health, drawn as a bar, and the flash of a loss: two red bars either side of the
// window's middle for a second, while the level is played.
#pragma once

#include <cstdint>

#include "game/timeleft.h"
#include "math/c3_tpl.h"

namespace drennik {

class Energy {
 public:
  // value is kept because the game's design names it; nothing reads it.
  Energy(unsigned maximum, unsigned value);

  void reset();
  bool empty() const;
  // Runs the flash on; true when no health is left.
  bool tick(unsigned ms);
  // Share of health left, 0 to 100.
  int percent() const;
  void cap();
  // Kept because the game's design names it; the game never calls it.
  void set_current(unsigned v);
  void gain(unsigned v);
  // Every loss, even of nothing, restarts the flash.
  void reduce(unsigned v);
  // Kept because the game's design names it; the game never calls it.
  void change(int d);
  void dim(C3_tpl<int> colour, C3_tpl<float> scale, C3_tpl<float> position);
  // Needs the 2D overlay: the flash while it runs (if with_flash), then the bar unless it is empty.
  void draw(bool with_flash = true) const;

  std::uint32_t get_maximum() const { return maximum; }
  std::uint32_t get_current() const { return current; }
  bool flashing() const { return !flash.over(); }
  std::uint32_t get_value() const { return value; }

 private:
  std::uint32_t maximum;
  std::uint32_t current = 0;
  std::uint32_t value;
  C3_tpl<float> scale;
  C3_tpl<float> position;
  C3_tpl<int> colour;
  Timeleft flash;
};

}  // namespace drennik
