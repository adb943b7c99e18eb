// font_ogl.cpp: glyph cells become quads, the smoothed style fills the corners of diagonal steps.
#include "present/font_ogl.h"

#include <cstring>

#include "present/font_data.h"

namespace {

const Font_data font_data;

bool set(int ch, int x, int y) { return font_data.get_field(ch, x, y) == '.'; }

void triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  glBegin(GL_TRIANGLES);
  glVertex2f(ax, ay);
  glVertex2f(bx, by);
  glVertex2f(cx, cy);
  glEnd();
}

// A clear cell takes half-cell corners towards set neighbours, so steps read as slopes.
void smooth_corners(int ch, int x, int y) {
  const bool up = set(ch, x, y - 1);
  const bool down = set(ch, x, y + 1);
  float h = 0;
  if (set(ch, x - 1, y)) {
    if (down) triangle(0, 0.5f, 0.5f, 1, 0, 1);
    if (up) triangle(0, 0, 0.5f, 0, 0, 0.5f);
    h = 0.5f;
  }
  if (set(ch, x + 1, y)) {
    if (up) triangle(h, 0, 1, 0, 1, h);
    if (down) triangle(1, h, 1, 1, h, 1);
  }
}

bool has_glyph(char ch) {
  const int code = static_cast<unsigned char>(ch);
  return code >= Font_data::first && code <= Font_data::last;
}

}  // namespace

GLuint Font_ogl::dls = 0;
GLuint Font_ogl::dls_smooth = 0;

int Font_ogl::dx() { return font_data.dx(); }
int Font_ogl::dy() { return font_data.dy(); }
char Font_ogl::get_field(int ch, int x, int y) { return font_data.get_field(ch, x, y); }

void Font_ogl::drawletter_nodl(char ch, bool smooth) {
  const int code = static_cast<unsigned char>(ch);
  for (int y = 0; y < dy(); ++y) {
    for (int x = 0; x < dx(); ++x) {
      glPushMatrix();
      glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
      if (set(code, x, y)) {
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(1, 0);
        glVertex2f(1, 1);
        glVertex2f(0, 1);
        glEnd();
      } else if (smooth) {
        smooth_corners(code, x, y);
      }
      glPopMatrix();
    }
  }
}

void Font_ogl::genlist() {
  if (dls != 0) return;  // built already: a second set would only leak lists
  dls = glGenLists(Font_data::count);
  for (int ch = Font_data::first; ch <= Font_data::last; ++ch) {
    glNewList(dls + ch - Font_data::first, GL_COMPILE);
    drawletter_nodl(static_cast<char>(ch), false);
    glEndList();
  }
  dls_smooth = glGenLists(Font_data::count);
  for (int ch = Font_data::first; ch <= Font_data::last; ++ch) {
    glNewList(dls_smooth + ch - Font_data::first, GL_COMPILE);
    drawletter_nodl(static_cast<char>(ch), true);
    glEndList();
  }
}

void Font_ogl::drawletter(char ch, bool smooth) {
  if (!has_glyph(ch)) return;  // list numbers past the font belong to someone else
  const int code = static_cast<unsigned char>(ch);
  const GLuint lists = smooth ? dls_smooth : dls;
  if (lists == 0) {
    // Before the lists exist, draw the same cells directly rather than call strangers' lists.
    drawletter_nodl(ch, smooth);
    return;
  }
  glCallList(lists + code - Font_data::first);
}

namespace {

void write_chars(const char* s, unsigned length, bool smooth, E_FontAnchor anchor) {
  const unsigned dx = static_cast<unsigned>(Font_ogl::dx());
  glPushMatrix();
  if (anchor == FONT_CENTER) {
    const unsigned half = length * dx / 2;
    glTranslatef(-static_cast<float>(half), -static_cast<float>(Font_ogl::dy() / 2), 0);
  }
  for (unsigned i = 0; i < length; ++i) {
    if (s[i] == ' ' || !has_glyph(s[i])) continue;
    glPushMatrix();
    glTranslatef(static_cast<float>(i * dx), 0, 0);
    Font_ogl::drawletter(s[i], smooth);
    glPopMatrix();
  }
  glPopMatrix();
}

}  // namespace

void Font_ogl::write(const char* s, bool smooth, E_FontAnchor anchor) {
  if (s) write_chars(s, static_cast<unsigned>(std::strlen(s)), smooth, anchor);
}

void Font_ogl::write(const std::string& s, bool smooth, E_FontAnchor anchor) {
  write_chars(s.data(), static_cast<unsigned>(s.size()), smooth, anchor);
}

void Font_ogl::write(C3_tpl<int> pos, const char* s, bool smooth, E_FontAnchor anchor) {
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.z));
  write(s, smooth, anchor);
  glPopMatrix();
}

void Font_ogl::write(C3_tpl<int> pos, const std::string& s, bool smooth, E_FontAnchor anchor) {
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.z));
  write(s, smooth, anchor);
  glPopMatrix();
}

namespace {

void write_chars_nodl(const char* s, unsigned length, bool smooth) {
  glPushMatrix();
  for (unsigned i = 0; i < length; ++i) {
    glPushMatrix();
    glTranslatef(static_cast<float>(i * static_cast<unsigned>(Font_ogl::dx())), 0, 0);
    Font_ogl::drawletter_nodl(s[i], smooth);
    glPopMatrix();
  }
  glPopMatrix();
}

}  // namespace

// The anchor is ignored: these writers always start at the origin.
void Font_ogl::write_nodl(const char* s, bool smooth, E_FontAnchor) {
  if (s) write_chars_nodl(s, static_cast<unsigned>(std::strlen(s)), smooth);
}

void Font_ogl::write_nodl(const std::string& s, bool smooth, E_FontAnchor) {
  write_chars_nodl(s.data(), static_cast<unsigned>(s.size()), smooth);
}
