// cleared_time.cpp: the time of a cleared level in words and where it is written.
#include "present/cleared_time.h"

#include <GL/gl.h>

#include <cstdio>

#include "base/config.h"
#include "math/c3_tpl.h"
#include "present/font_ogl.h"
#include "present/overlay.h"

namespace drennik {

namespace {

// The remainder is padded to two digits: 5070 ms leaves 70, then 7, and prints "5.07 s" where an
// unpadded 7 would read as 5.7.
std::string seconds(unsigned ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u s", ms / 1000, (ms % 1000) / 10);
  return text;
}

}  // namespace

std::string Clearedtime::text(unsigned ms, unsigned previous_ms, bool new_best) {
  if (!new_best) return "Time " + seconds(ms) + ", best so far " + seconds(previous_ms);
  // A previous time of 0 stands for no earlier clear, so there is nothing to compare with.
  if (previous_ms == 0) return "Time " + seconds(ms) + ": new best";
  return "Time " + seconds(ms) + ": new best (was " + seconds(previous_ms) + ")";
}

void Clearedtime::draw(const std::string& text) {
  // On a band like the lines above it, just below theirs.
  const int w = static_cast<int>(text.size()) * Font_ogl::dx(), h = Font_ogl::dy();
  dim_band(
      C3_tpl<int>(static_cast<int>(Config::cx()) - w / 2, static_cast<int>(Config::cy()) - 30 - h / 2, 0),
      C3_tpl<int>(w, h, 0));
  glColor3ub(250, 250, 250);
  Font_ogl::write(C3_tpl<int>(static_cast<int>(Config::cx()), static_cast<int>(Config::cy()) - 30, 0), text,
                  false, FONT_CENTER);
}

}  // namespace drennik
