// energy.cpp: health that only ever sits between empty and full, and the flash of a bump.
#include "game/energy.h"

#include <GL/gl.h>

#include <cmath>

#include "base/config.h"
#include "present/overlay.h"

namespace drennik {

namespace {

constexpr unsigned flash_ms = 1000;

}  // namespace

Energy::Energy(unsigned maximum_value, unsigned second)
    : maximum(maximum_value),
      value(second),
      scale(0, 0, 0),
      position(0, 0, 0),
      colour(0, 0, 0),
      flash(flash_ms) {
  reset();
}

void Energy::reset() { current = maximum; }

bool Energy::empty() const { return current == 0; }

bool Energy::tick(unsigned ms) {
  flash.tick(ms);
  return empty();
}

int Energy::percent() const {
  const double hundredth = static_cast<double>(maximum) / 100.0;
  if (hundredth == 0) return 0;
  const double p = std::trunc(static_cast<double>(current) / hundredth);
  if (p < 0) return 0;
  if (p > 100) return 100;
  return static_cast<int>(p);
}

void Energy::cap() {
  if (current > maximum) current = maximum;
}

void Energy::set_current(unsigned v) {
  current = v;
  cap();
}

void Energy::gain(unsigned v) {
  // Past the top of 32 bits the sum would wrap to a small value: it is full either way.
  current = (v > maximum - current) ? maximum : current + v;
  cap();
}

void Energy::reduce(unsigned v) {
  flash = Timeleft(flash_ms);
  current = (v >= current) ? 0 : current - v;
  cap();
}

void Energy::change(int d) {
  if (d > 0) gain(static_cast<unsigned>(d));
  // Negated in unsigned arithmetic, so the lowest int has a magnitude too.
  if (d < 0) reduce(0u - static_cast<unsigned>(d));
  cap();
}

void Energy::dim(C3_tpl<int> c, C3_tpl<float> s, C3_tpl<float> p) {
  colour = c;
  scale = s;
  position = p;
}

void Energy::draw(bool with_flash) const {
  if (with_flash && !flash.over()) {
    const int cx = static_cast<int>(Config::cx());
    const int cy = static_cast<int>(Config::cy());
    glColor3ub(250, 0, 0);
    bar(C3_tpl<int>(cx - 200, cy - 20, 0), C3_tpl<int>(150, 40, 0));
    bar(C3_tpl<int>(cx + 50, cy - 20, 0), C3_tpl<int>(150, 40, 0));
  }
  const int p = percent();
  if (p == 0) return;
  gauge_bar(scale, position, colour, p);
}

}  // namespace drennik
