// timeleft.cpp: the countdown gauge and the bar both gauges draw.
#include "game/timeleft.h"

#include <GL/gl.h>

#include <cmath>

#include "present/overlay.h"

namespace drennik {

// The bar is one unit high and a unit wide per percent before scaling: at 40 percent, scale (1, 5,
// 0) gives 40 by 5. The matrix is restored afterwards, the current colour is not.
void gauge_bar(C3_tpl<float> scale, C3_tpl<float> position, C3_tpl<int> colour, int percent) {
  glPushMatrix();
  glTranslatef(position.x, position.y, position.z);
  glScalef(scale.x, scale.y, scale.z);
  glColor3ub(static_cast<GLubyte>(colour.x & 0xFF), static_cast<GLubyte>(colour.y & 0xFF),
             static_cast<GLubyte>(colour.z & 0xFF));
  bar(C3_tpl<int>(0, 0, 0), C3_tpl<int>(percent, 1, 0));
  glPopMatrix();
}

Timeleft::Timeleft(unsigned total_ms) : scale(0, 0, 0), position(0, 0, 0), colour(0, 0, 0), total(total_ms) {
  reset();
}

// Game::cap() relies on this: the end delay also ticks during play, so it has to restart when the
// level ends.
void Timeleft::reset() { elapsed = 0; }

bool Timeleft::over() const { return elapsed >= total; }

bool Timeleft::tick(unsigned ms) {
  elapsed += ms;
  return over();
}

int Timeleft::percent() const {
  // Avoids dividing by zero below; a zero total is also over at once.
  if (total == 0) return 0;
  // The share used is truncated first, so a fresh countdown shows 100 for its first hundredth.
  const double used = std::trunc(static_cast<double>(elapsed) / (static_cast<double>(total) / 100.0));
  // With 1500 of 60000 ms gone, 2.5 hundredths truncate to 2 and 98 is left. Past the total this
  // goes negative, hence the clamp.
  const double p = 100.0 - used;
  if (p < 0) return 0;
  if (p > 100) return 100;
  return static_cast<int>(p);
}

void Timeleft::dim(C3_tpl<int> c, C3_tpl<float> s, C3_tpl<float> p) {
  colour = c;
  scale = s;
  position = p;
}

void Timeleft::draw() const {
  const int p = percent();
  if (p == 0) return;
  gauge_bar(scale, position, colour, p);
}

}  // namespace drennik
