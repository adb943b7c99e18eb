// save_note.cpp: a failed save's lines, in the warning's red, under the gauges.
#include "game/save_note.h"

#include <GL/gl.h>

#include "math/c3_tpl.h"
#include "present/font_ogl.h"

namespace drennik {

namespace {

// Below the two gauges at the top left, one line every 20 pixels.
constexpr int left = 12;
constexpr int top = 60;
constexpr int pitch = 20;

}  // namespace

void Savenote::set(const std::string& text, Uint32 now_ms) {
  lines_.clear();
  since_ = now_ms;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines_.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

void Savenote::draw(Uint32 now_ms) const {
  if (!shown(now_ms)) return;
  glColor3f(1.0f, 0.35f, 0.35f);
  int y = top;
  for (const std::string& line : lines_) {
    Font_ogl::write(C3_tpl<int>(left, y, 0), line, false, FONT_TOPLEFT);
    y += pitch;
  }
}

}  // namespace drennik
