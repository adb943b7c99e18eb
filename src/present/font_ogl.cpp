// font_ogl.cpp: glyph cells become quads, or texels of one texture; the smoothed style fills the corners
// of diagonal steps.
#include "present/font_ogl.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "present/font_data.h"
#include "present/text_lines.h"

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

namespace {

GLuint glyph_texture = 0;

// The texture's upper half holds the 94 glyphs in rows of 16, each in a slot of 8 x 16 texels with its
// 6 x 14 cells in the slot's top-left corner; its lower half each glyph's rim, the glyph grown by one
// cell every way (8 x 16, filling its slot from one cell up and left of the glyph). 128 x 256, a size
// every OpenGL 1.1 driver takes.
constexpr int slots_per_row = 16;
constexpr int slot_width = 8;
constexpr int slot_height = 16;
constexpr int texture_size = 128;
constexpr int texture_height = 256;
constexpr int rims_top = 128;
#ifdef __EMSCRIPTEN__
// The browser's layer draws each run of like state as one array: the one glyph texture keeps the
// text one run, where a texture per line would break it at every line.
E_FontWay best_way = FONT_GLYPHS;
#else
E_FontWay best_way = FONT_LINES;
#endif

int slot_left(int code) { return (code - Font_data::first) % slots_per_row * slot_width; }
int slot_top(int code) { return (code - Font_data::first) / slots_per_row * slot_height; }

}  // namespace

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
  make_texture();
}

bool Font_ogl::make_texture() {
  if (glyph_texture != 0) return true;
  std::vector<GLubyte> alpha(texture_size * texture_height, 0);
  auto texel = [&](int x, int y) -> GLubyte& { return alpha[static_cast<size_t>(y * texture_size + x)]; };
  for (int ch = Font_data::first; ch <= Font_data::last; ++ch)
    for (int y = 0; y < dy(); ++y)
      for (int x = 0; x < dx(); ++x) {
        if (!set(ch, x, y)) continue;
        texel(slot_left(ch) + x, slot_top(ch) + y) = 255;
        // The rim's texel (x, y) stands for the glyph's cell (x - 1, y - 1); column 5 and rows 0 and 13
        // are clear in every glyph, so the grown glyph fits its slot.
        for (int ry = y; ry <= y + 2; ++ry)
          for (int rx = x; rx <= x + 2; ++rx) texel(slot_left(ch) + rx, rims_top + slot_top(ch) + ry) = 255;
      }
  // An error left pending by an earlier call would read as this texture's failure: dropped here.
  // Start-up makes the texture before its first error check, so none is pending then.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return false;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, name);
  Font_ogl::nearest_image(GL_ALPHA8, texture_size, texture_height, GL_ALPHA, alpha.data());
  GLint width = 0, height = 0, alpha_bits = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha_bits);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  // A driver that refused the image, or kept no alpha to test, cannot draw the glyphs from it.
  if (glGetError() != GL_NO_ERROR || width != texture_size || height != texture_height || alpha_bits <= 0) {
    glDeleteTextures(1, &name);
    return false;
  }
  glyph_texture = name;
  return true;
}

void Font_ogl::nearest_image(GLint inner, int width, int height, GLenum format, const GLubyte* texels) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, inner, width, height, 0, format, GL_UNSIGNED_BYTE, texels);
  glPopClientAttrib();
}

void Font_ogl::use(E_FontWay best) { best_way = best; }

E_FontWay Font_ogl::way() { return glyph_texture != 0 ? best_way : FONT_LISTS; }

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

// Texturing from the glyph texture, alpha-tested, quads begun; glyph_quads then adds strings.
void texture_on(GLuint texture) {
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_TEXTURE_2D);
  // An alpha texture replaces only the alpha: the colour is the caller's, untouched.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  glBegin(GL_QUADS);
}

void texture_off() {
  glEnd();
  glPopAttrib();
}

// One quad per glyph; each cell's texel covers the very pixels its unit square would, the pixel centres
// sitting half a texel inside, so nearest sampling and the alpha test give the square's pixels exactly.
void glyph_quads(const char* s, std::size_t length, float left, float top, bool rims = false) {
  const float dx = static_cast<float>(Font_ogl::dx()), dy = static_cast<float>(Font_ogl::dy());
  const float u_texel = 1.0f / texture_size, v_texel = 1.0f / texture_height;
  // A rim covers one cell more every way than its glyph.
  const float grow = rims ? 1.0f : 0.0f;
  for (std::size_t i = 0; i < length; ++i) {
    if (s[i] == ' ' || !has_glyph(s[i])) continue;
    const int code = static_cast<unsigned char>(s[i]);
    const float u0 = static_cast<float>(slot_left(code)) * u_texel,
                v0 = static_cast<float>(slot_top(code) + (rims ? rims_top : 0)) * v_texel;
    const float u1 = u0 + (dx + 2 * grow) * u_texel, v1 = v0 + (dy + 2 * grow) * v_texel;
    const float x0 = left + static_cast<float>(i) * dx - grow, x1 = x0 + dx + 2 * grow;
    const float y0 = top - grow, y1 = y0 + dy + 2 * grow;
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
  }
}

// The top-left corner of the string's first cell, from the anchor: a centred string's box of
// length x 6 by 14 units has its middle on the origin, halves rounded down.
C3_tpl<float> first_cell(std::size_t length, E_FontAnchor anchor, C3_tpl<float> shift) {
  if (anchor != FONT_CENTER) return shift;
  const unsigned half = static_cast<unsigned>(length) * static_cast<unsigned>(Font_ogl::dx()) / 2;
  return shift - C3_tpl<float>(static_cast<float>(half), static_cast<float>(Font_ogl::dy() / 2), 0);
}

// Every writer but the immediate-mode one ends here: the glyphs from the texture when there is one,
// else one glyph list per character.
void write_chars(const char* s, std::size_t length, bool smooth, E_FontAnchor anchor, C3_tpl<float> shift) {
  const unsigned dx = static_cast<unsigned>(Font_ogl::dx());
  const C3_tpl<float> at = first_cell(length, anchor, shift);
  const float left = at.x, top = at.y;
  if (!smooth && Font_ogl::way() != FONT_LISTS) {
    texture_on(glyph_texture);
    glyph_quads(s, length, left, top);
    texture_off();
    return;
  }
  glPushMatrix();
  glTranslatef(left, top, shift.z);
  for (std::size_t i = 0; i < length; ++i) {
    if (s[i] == ' ' || !has_glyph(s[i])) continue;
    glPushMatrix();
    glTranslatef(static_cast<float>(i * dx), 0, 0);
    Font_ogl::drawletter(s[i], smooth);
    glPopMatrix();
  }
  glPopMatrix();
}

const C3_tpl<float> unshifted(0, 0, 0);

// The text over a dark rim one pixel wide, the rim drawn first: over a bright spark every letter keeps
// its shape. The rim is the glyphs moved a pixel each way, at whatever scale the text is written.
void outlined(const char* s, std::size_t length, bool smooth, E_FontAnchor anchor) {
  if (!smooth && Font_ogl::way() == FONT_LINES) {
    const C3_tpl<float> at = first_cell(length, anchor, unshifted);
    if (length == 0 || drennik::Textlines::write(s, length, at.x, at.y)) return;
  }
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  const float px = m[0] != 0 ? 1.0f / std::fabs(m[0]) : 1.0f, py = m[5] != 0 ? 1.0f / std::fabs(m[5]) : 1.0f;
  if (!smooth && Font_ogl::way() != FONT_LISTS) {
    // The rim and the text in one run of quads: the rim first, then the text over it. Where a cell is
    // a pixel the rim is each glyph grown by a cell, one quad, lighting what the eight moved copies
    // would round the text; otherwise the eight copies.
    const C3_tpl<float> at = first_cell(length, anchor, unshifted);
    texture_on(glyph_texture);
    glColor3ub(0, 0, 0);
    if (px == 1.0f && py == 1.0f) {
      glyph_quads(s, length, at.x, at.y, true);
    } else {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx != 0 || dy != 0)
            glyph_quads(s, length, at.x + static_cast<float>(dx) * px, at.y + static_cast<float>(dy) * py);
    }
    glColor4fv(colour);
    glyph_quads(s, length, at.x, at.y);
    texture_off();
    return;
  }
  glColor3ub(0, 0, 0);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0)
        write_chars(s, length, smooth, anchor,
                    C3_tpl<float>(static_cast<float>(dx) * px, static_cast<float>(dy) * py, 0));
  glColor4fv(colour);
  write_chars(s, length, smooth, anchor, unshifted);
}

}  // namespace

void Font_ogl::write(const char* s, bool smooth, E_FontAnchor anchor) {
  if (s) outlined(s, std::strlen(s), smooth, anchor);
}

void Font_ogl::write(const std::string& s, bool smooth, E_FontAnchor anchor) {
  outlined(s.data(), s.size(), smooth, anchor);
}

void Font_ogl::write_lines(const char* const* lines, std::size_t count, float pitch, E_FontAnchor anchor) {
  constexpr std::size_t most_lines = 16;
  if (way() == FONT_LINES && count <= most_lines) {
    drennik::Textline piece[most_lines];
    float top = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t length = std::strlen(lines[i]);
      const C3_tpl<float> at = first_cell(length, anchor, unshifted);
      piece[i] = {lines[i], length, at.x};
      top = at.y;
    }
    if (drennik::Textlines::write(piece, count, top, pitch)) return;
  }
  glPushMatrix();
  for (std::size_t i = 0; i < count; ++i) {
    write(lines[i], false, anchor);
    glTranslatef(0, pitch, 0);
  }
  glPopMatrix();
}

void Font_ogl::write_glyphs(const char* s, std::size_t length, E_FontAnchor anchor, C3_tpl<float> shift) {
  if (s) write_chars(s, length, false, anchor, shift);
}

void Font_ogl::write_glyphs(const char* s, std::size_t length, E_FontAnchor anchor, C3_tpl<float> shift,
                            C3_tpl<int> colour) {
  glColor3ub(static_cast<GLubyte>(colour.x), static_cast<GLubyte>(colour.y), static_cast<GLubyte>(colour.z));
  write_glyphs(s, length, anchor, shift);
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
