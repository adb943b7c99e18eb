// text_lines.cpp: a string's pixels worked out once from the font's cells, the rim grown around them,
// kept as a texture; a handful of textures, the least lately drawn remade for the next new line.
#include "present/text_lines.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "present/font_ogl.h"

namespace drennik {

namespace {

struct Line {
  std::string text;
  std::uint32_t hash = 0;
  int scale = 0;
  GLubyte ink[3] = {0, 0, 0};
  GLuint texture = 0;
  // Texels the line takes (its box at its scale, one more every way for the rim) and the texture's
  // own size, the next powers of two.
  int width = 0, height = 0, texture_width = 0, texture_height = 0;
  std::uint64_t drawn = 0;  // when last drawn; 0: holds no line
};

Line lines[Textlines::most];
std::uint64_t clock_now = 0;
unsigned long lines_written = 0;
unsigned long lines_made = 0;
// Once a texture was refused, every line goes through the glyphs instead.
bool refused = false;
std::vector<GLubyte> texels;

std::uint32_t hash_of(const char* s, std::size_t length, int scale, const GLubyte ink[3]) {
  std::uint32_t h = 2166136261u;
  auto mix = [&h](unsigned byte) { h = (h ^ byte) * 16777619u; };
  for (std::size_t i = 0; i < length; ++i) mix(static_cast<unsigned char>(s[i]));
  mix(static_cast<unsigned>(scale));
  for (int c = 0; c < 3; ++c) mix(ink[c]);
  return h;
}

bool same(const Line& line, const char* s, std::size_t length, std::uint32_t hash, int scale,
          const GLubyte ink[3]) {
  return line.drawn != 0 && line.hash == hash && line.scale == scale && line.text.size() == length &&
         std::memcmp(line.ink, ink, 3) == 0 && std::memcmp(line.text.data(), s, length) == 0;
}

int power_of_two(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

bool lit(int ch, int x, int y) { return Font_ogl::get_field(ch, x, y) == '.'; }

// The texels: the glyphs' cells at the line's scale in its ink, then every clear texel beside one of
// them (the eight around it) black, as the rim the glyphs draw first and the text then covers.
void fill(const Line& line) {
  const int w = line.texture_width, scale = line.scale;
  texels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(line.texture_height) * 4, 0);
  auto at = [&](int x, int y) {
    return &texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                   4];
  };
  for (std::size_t i = 0; i < line.text.size(); ++i) {
    const int ch = static_cast<unsigned char>(line.text[i]);
    for (int y = 0; y < Font_ogl::dy(); ++y)
      for (int x = 0; x < Font_ogl::dx(); ++x) {
        if (!lit(ch, x, y)) continue;
        const int left = 1 + (static_cast<int>(i) * Font_ogl::dx() + x) * scale, top = 1 + y * scale;
        for (int ty = top; ty < top + scale; ++ty)
          for (int tx = left; tx < left + scale; ++tx) {
            GLubyte* t = at(tx, ty);
            std::memcpy(t, line.ink, 3);
            t[3] = 255;
          }
      }
  }
  // Ink is told from rim by its colour's spare byte: the rim is marked 1 while it is grown.
  for (int y = 0; y < line.height; ++y)
    for (int x = 0; x < line.width; ++x) {
      GLubyte* t = at(x, y);
      if (t[3] != 0) continue;
      bool beside = false;
      for (int dy = -1; dy <= 1 && !beside; ++dy)
        for (int dx = -1; dx <= 1 && !beside; ++dx) {
          const int nx = x + dx, ny = y + dy;
          beside = nx >= 0 && ny >= 0 && nx < line.width && ny < line.height && at(nx, ny)[3] == 255;
        }
      if (beside) t[3] = 1;
    }
  for (std::size_t i = 3; i < texels.size(); i += 4)
    if (texels[i] == 1) texels[i] = 255;
}

bool upload(Line& line) {
  fill(line);
  if (line.texture == 0) glGenTextures(1, &line.texture);
  if (line.texture == 0) return false;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, line.texture);
  Font_ogl::nearest_image(GL_RGBA8, line.texture_width, line.texture_height, GL_RGBA, texels.data());
  GLint width = 0, red = 0, alpha = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &red);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  // Fewer than 8 bits a colour would move the ink off the glyphs' own colour.
  return width == line.texture_width && red >= 8 && alpha > 0;
}

// The line's entry, made now if it is new: the free or least lately drawn one takes it.
Line* find(const char* s, std::size_t length, int scale, const GLubyte ink[3]) {
  const std::uint32_t hash = hash_of(s, length, scale, ink);
  Line* oldest = &lines[0];
  for (Line& line : lines) {
    if (same(line, s, length, hash, scale, ink)) return &line;
    if (line.drawn < oldest->drawn) oldest = &line;
  }
  // A line wider than the driver's largest texture stays with the glyphs.
  GLint most_texels = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most_texels);
  const int width = static_cast<int>(length) * Font_ogl::dx() * scale + 2,
            height = Font_ogl::dy() * scale + 2;
  if (power_of_two(width) > most_texels || power_of_two(height) > most_texels) return nullptr;
  Line& line = *oldest;
  line.text.assign(s, length);
  line.hash = hash;
  line.scale = scale;
  std::memcpy(line.ink, ink, 3);
  line.width = width;
  line.height = height;
  line.texture_width = power_of_two(line.width);
  line.texture_height = power_of_two(line.height);
  line.drawn = 0;
  if (!upload(line)) {
    refused = true;
    return nullptr;
  }
  ++lines_made;
  return &line;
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
    if (m[i] != 0) return 0;
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11})
    if (p[i] != 0) return 0;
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
  if (refused) return false;
  GLint recording = 0;
  glGetIntegerv(GL_LIST_INDEX, &recording);
  // Lit text takes its colour from the light, not from the colour a texture could keep.
  if (recording != 0 || glIsEnabled(GL_LIGHTING)) return false;
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  GLubyte ink[3];
  const int scale = pixels_per_cell(left, top);
  if (scale == 0 || !ink_bytes(colour, ink)) return false;
  Line* line = find(s, length, scale, ink);
  if (!line) return false;
  line->drawn = ++clock_now;
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, line->texture);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  // Replacing takes the texel's colour whatever the current one; white, so that a driver that
  // modulates instead gives the same.
  glColor3ub(255, 255, 255);
  const float texel = 1.0f / static_cast<float>(line->scale);
  const float x0 = left - texel, y0 = top - texel;
  const float x1 = x0 + static_cast<float>(line->width) * texel,
              y1 = y0 + static_cast<float>(line->height) * texel;
  const float u1 = static_cast<float>(line->width) / static_cast<float>(line->texture_width);
  const float v1 = static_cast<float>(line->height) / static_cast<float>(line->texture_height);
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
  ++lines_written;
  return true;
}

std::size_t Textlines::kept() {
  std::size_t n = 0;
  for (const Line& line : lines) n += line.drawn != 0;
  return n;
}

unsigned long Textlines::written() { return lines_written; }

unsigned long Textlines::made() { return lines_made; }

}  // namespace drennik
