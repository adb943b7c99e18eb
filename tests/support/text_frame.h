// text_frame.h: reads a piece of the finished frame and holds it against the font's own cells.
#pragma once

#include <GL/gl.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "math/c3_tpl.h"
#include "present/font_data.h"

namespace textframe {

// A rectangle of the back buffer, addressed with y counted from the top as a player sees it.
struct Frame {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<unsigned char> rgba;

  C3_tpl<int> at(int x, int y) const {
    if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return {-1, -1, -1};
    const unsigned char* p = &rgba[4 * ((y0 + h - 1 - y) * w + (x - x0))];
    return {p[0], p[1], p[2]};
  }
};

inline int window_height() {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  return viewport[3];
}

inline Frame grab(int x, int y_top, int w, int h) {
  Frame f;
  f.x0 = x;
  f.y0 = y_top;
  f.w = w;
  f.h = h;
  f.rgba.assign(static_cast<size_t>(4 * w * h), 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The rectangle's last row from the top is its first OpenGL row.
  glReadPixels(x, window_height() - (y_top + h), w, h, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  return f;
}

inline std::string text(C3_tpl<int> c) {
  std::ostringstream out;
  out << "(" << c.x << ", " << c.y << ", " << c.z << ")";
  return out.str();
}

// Empty when the frame shows s in the plain style with its first cell's top-left corner at
// (x, y), each cell k x k pixels in ink, everything else of the string's box and a one-pixel
// rim around it in paper; otherwise the first differences found.
inline std::string text_mismatch(const std::string& s, int x, int y, int k, C3_tpl<int> ink,
                                 C3_tpl<int> paper) {
  const Font_data font;
  const int w = static_cast<int>(s.size()) * font.dx() * k;
  const int h = font.dy() * k;
  const Frame f = grab(x - 1, y - 1, w + 2, h + 2);
  std::ostringstream out;
  int faults = 0;
  for (int py = y - 1; py <= y + h; ++py) {
    for (int px = x - 1; px <= x + w; ++px) {
      bool lit = false;
      if (px >= x && px < x + w && py >= y && py < y + h) {
        const int cell_x = (px - x) / k;
        const int index = cell_x / font.dx();
        const unsigned char ch = static_cast<unsigned char>(s[static_cast<size_t>(index)]);
        lit = font.get_field(ch, cell_x % font.dx(), (py - y) / k) == '.';
      }
      const C3_tpl<int> want = lit ? ink : paper;
      const C3_tpl<int> got = f.at(px, py);
      if (!(got == want) && faults++ < 5)
        out << "pixel (" << px << ", " << py << ") is " << text(got) << ", wanted " << text(want) << "; ";
    }
  }
  if (faults > 5) out << faults << " pixels differ";
  return out.str();
}

// Number of set cells of the glyphs of s.
inline int lit_cells(const std::string& s) {
  const Font_data font;
  int n = 0;
  for (char ch : s)
    for (int y = 0; y < font.dy(); ++y)
      for (int x = 0; x < font.dx(); ++x) n += font.get_field(static_cast<unsigned char>(ch), x, y) == '.';
  return n;
}

// Number of pixels of the rectangle in colour c.
inline int count(const Frame& f, C3_tpl<int> c) {
  int n = 0;
  for (int y = f.y0; y < f.y0 + f.h; ++y)
    for (int x = f.x0; x < f.x0 + f.w; ++x)
      if (f.at(x, y) == c) ++n;
  return n;
}

}  // namespace textframe
