// text_lines.cpp: a string's pixels (or a few lines' together) worked out once from the font's cells,
// the rim grown around them, kept as a texture; the least lately drawn remade for the next new one.
#include "present/text_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "present/font_ogl.h"

namespace drennik {

namespace {

// A piece of text: one line, or lines one under the other, and what it looks like.
struct Piece {
  // The lines' lengths, where each starts (units from the piece's left) and their bytes, one after
  // the other: what tells one piece from another.
  std::string key;
  std::uint32_t hash = 0;
  int lines = 0, pitch = 0, scale = 0;
  GLubyte ink[3] = {0, 0, 0};
  GLuint texture = 0;
  // Texels the piece takes (its box at its scale, one more every way for the rim) and the texture's
  // own size, the next powers of two.
  int width = 0, height = 0, texture_width = 0, texture_height = 0;
  std::uint64_t drawn = 0;  // when last drawn; 0: holds nothing
};

Piece pieces[Textlines::most];
std::uint64_t clock_now = 0;
unsigned long lines_written = 0;
unsigned long lines_made = 0;
// Once a texture was refused, every line goes through the glyphs instead.
bool refused = false;
std::vector<GLubyte> texels;
// The key of the piece being drawn; kept, so that it is not allocated again each time.
std::string wanted;

void put(std::string& key, int n) { key.append(reinterpret_cast<const char*>(&n), sizeof n); }

int get(const std::string& key, std::size_t& at) {
  int n = 0;
  std::memcpy(&n, key.data() + at, sizeof n);
  at += sizeof n;
  return n;
}

std::uint32_t hash_of(const std::string& key, int pitch, int scale, const GLubyte ink[3]) {
  std::uint32_t h = 2166136261u;
  auto mix = [&h](unsigned byte) { h = (h ^ byte) * 16777619u; };
  for (char c : key) mix(static_cast<unsigned char>(c));
  mix(static_cast<unsigned>(pitch));
  mix(static_cast<unsigned>(scale));
  for (int c = 0; c < 3; ++c) mix(ink[c]);
  return h;
}

bool same(const Piece& piece, std::uint32_t hash, int pitch, int scale, const GLubyte ink[3]) {
  return piece.drawn != 0 && piece.hash == hash && piece.pitch == pitch && piece.scale == scale &&
         std::memcmp(piece.ink, ink, 3) == 0 && piece.key == wanted;
}

int power_of_two(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

bool lit(int ch, int x, int y) { return Font_ogl::get_field(ch, x, y) == '.'; }

// The texels, line after line as the glyphs draw them: the line's rim (the eight texels around each
// of its cells' texels) black, then its cells at the piece's scale in its ink.
void fill(const Piece& piece) {
  const int w = piece.texture_width, scale = piece.scale;
  texels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(piece.texture_height) * 4, 0);
  auto paint = [&](int x, int y, const GLubyte colour[3]) {
    GLubyte* t =
        &texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                4];
    std::memcpy(t, colour, 3);
    t[3] = 255;
  };
  const GLubyte black[3] = {0, 0, 0};
  std::size_t at = 0;
  for (int line = 0; line < piece.lines; ++line) {
    const int length = get(piece.key, at), column = get(piece.key, at);
    const char* s = piece.key.data() + at;
    at += static_cast<std::size_t>(length);
    for (int grow : {1, 0})
      for (int i = 0; i < length; ++i) {
        const int ch = static_cast<unsigned char>(s[i]);
        for (int y = 0; y < Font_ogl::dy(); ++y)
          for (int x = 0; x < Font_ogl::dx(); ++x) {
            if (!lit(ch, x, y)) continue;
            const int left = 1 + (column + i * Font_ogl::dx() + x) * scale;
            const int top = 1 + (line * piece.pitch + y) * scale;
            for (int ty = top - grow; ty < top + scale + grow; ++ty)
              for (int tx = left - grow; tx < left + scale + grow; ++tx)
                paint(tx, ty, grow ? black : piece.ink);
          }
      }
  }
}

bool upload(Piece& piece) {
  fill(piece);
  if (piece.texture == 0) glGenTextures(1, &piece.texture);
  if (piece.texture == 0) return false;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, piece.texture);
  Font_ogl::nearest_image(GL_RGBA8, piece.texture_width, piece.texture_height, GL_RGBA, texels.data());
  GLint width = 0, red = 0, alpha = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &red);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  // Fewer than 8 bits a colour would move the ink off the glyphs' own colour.
  return width == piece.texture_width && red >= 8 && alpha > 0;
}

// The wanted piece's entry, made now if it is new: the free or least lately drawn one takes it.
Piece* find(int lines, int units, int pitch, int scale, const GLubyte ink[3]) {
  const std::uint32_t hash = hash_of(wanted, pitch, scale, ink);
  Piece* oldest = &pieces[0];
  for (Piece& piece : pieces) {
    if (same(piece, hash, pitch, scale, ink)) return &piece;
    if (piece.drawn < oldest->drawn) oldest = &piece;
  }
  // A piece larger than the driver's largest texture stays with the glyphs.
  GLint most_texels = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most_texels);
  const int width = units * scale + 2;
  const int height = ((lines - 1) * pitch + Font_ogl::dy()) * scale + 2;
  if (power_of_two(width) > most_texels || power_of_two(height) > most_texels) return nullptr;
  Piece& piece = *oldest;
  piece.key = wanted;
  piece.hash = hash;
  piece.lines = lines;
  piece.pitch = pitch;
  piece.scale = scale;
  std::memcpy(piece.ink, ink, 3);
  piece.width = width;
  piece.height = height;
  piece.texture_width = power_of_two(width);
  piece.texture_height = power_of_two(height);
  piece.drawn = 0;
  if (!upload(piece)) {
    refused = true;
    return nullptr;
  }
  ++lines_made;
  return &piece;
}

bool whole(double v, int& out) {
  const double r = std::floor(v + 0.5);
  if (std::fabs(v - r) > 1e-3) return false;
  out = static_cast<int>(r);
  return true;
}

// The colour as whole bytes, or false.
bool ink_bytes(const GLfloat colour[4], GLubyte ink[3]) {
  for (int c = 0; c < 3; ++c) {
    int byte = 0;
    if (!whole(static_cast<double>(colour[c]) * 255, byte) || byte < 0 || byte > 255) return false;
    ink[c] = static_cast<GLubyte>(byte);
  }
  return true;
}

// Pixels per cell, where a cell is that many whole pixels in both directions, upright, and the box's
// corner at (left, top) falls on a pixel's corner: the projection maps a unit of the model-view's
// scale to one pixel, as the rim's one-pixel steps assume. 0 otherwise.
int pixels_per_cell(float left, float top) {
  GLfloat m[16], p[16];
  GLint viewport[4];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  glGetIntegerv(GL_VIEWPORT, viewport);
  int scale = 0;
  if (!whole(m[0], scale) || scale < 1 || m[5] != m[0]) return 0;
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11})
    if (m[i] != 0 || p[i] != 0) return 0;
  if (m[15] != 1 || p[15] != 1) return 0;
  const double half_w = viewport[2] / 2.0, half_h = viewport[3] / 2.0;
  int one = 0, corner = 0;
  if (!whole(std::fabs(p[0] * half_w), one) || one != 1) return 0;
  if (!whole(std::fabs(p[5] * half_h), one) || one != 1) return 0;
  const double x = m[0] * static_cast<double>(left) + m[12], y = m[5] * static_cast<double>(top) + m[13];
  if (!whole(viewport[0] + (p[0] * x + p[12] + 1) * half_w, corner)) return 0;
  if (!whole(viewport[1] + (p[5] * y + p[13] + 1) * half_h, corner)) return 0;
  return scale;
}

}  // namespace

bool Textlines::write(const char* s, std::size_t length, float left, float top) {
  const Textline line{s, length, left};
  return write(&line, 1, top, 0);
}

bool Textlines::write(const Textline* lines, std::size_t count, float top, float pitch) {
  if (refused || count == 0) return false;
  GLint recording = 0;
  glGetIntegerv(GL_LIST_INDEX, &recording);
  // Lit text takes its colour from the light, not from the colour a texture could keep.
  if (recording != 0 || glIsEnabled(GL_LIGHTING)) return false;
  // The piece's left is its leftmost line's; every line starts a whole number of units from it.
  float left = lines[0].left;
  for (std::size_t i = 1; i < count; ++i) left = std::min(left, lines[i].left);
  int whole_pitch = 0, units = 0;
  if (!whole(pitch, whole_pitch)) return false;
  wanted.clear();
  for (std::size_t i = 0; i < count; ++i) {
    int column = 0;
    if (!whole(lines[i].left - left, column)) return false;
    put(wanted, static_cast<int>(lines[i].length));
    put(wanted, column);
    wanted.append(lines[i].s, lines[i].length);
    units = std::max(units, column + static_cast<int>(lines[i].length) * Font_ogl::dx());
  }
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  GLubyte ink[3];
  const int scale = pixels_per_cell(left, top);
  if (scale == 0 || !ink_bytes(colour, ink)) return false;
  Piece* piece = find(static_cast<int>(count), units, whole_pitch, scale, ink);
  if (!piece) return false;
  piece->drawn = ++clock_now;
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, piece->texture);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  // Replacing takes the texel's colour whatever the current one; white, so that a driver that
  // modulates instead gives the same.
  glColor3ub(255, 255, 255);
  const float texel = 1.0f / static_cast<float>(piece->scale);
  const float x0 = left - texel, y0 = top - texel;
  const float x1 = x0 + static_cast<float>(piece->width) * texel,
              y1 = y0 + static_cast<float>(piece->height) * texel;
  const float u1 = static_cast<float>(piece->width) / static_cast<float>(piece->texture_width);
  const float v1 = static_cast<float>(piece->height) / static_cast<float>(piece->texture_height);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x0, y0);
  glTexCoord2f(u1, 0);
  glVertex2f(x1, y0);
  glTexCoord2f(u1, v1);
  glVertex2f(x1, y1);
  glTexCoord2f(0, v1);
  glVertex2f(x0, y1);
  glEnd();
  glPopAttrib();
  glColor4fv(colour);
  lines_written += count;
  return true;
}

std::size_t Textlines::kept() {
  std::size_t n = 0;
  for (const Piece& piece : pieces) n += piece.drawn != 0;
  return n;
}

unsigned long Textlines::written() { return lines_written; }

unsigned long Textlines::made() { return lines_made; }

}  // namespace drennik
