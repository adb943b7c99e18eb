// font_ogl.h: writes text with the pixel font from a texture of each line, from one glyph texture, or
// through one display list per glyph; one unit per cell.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <string>

#include "math/c3_tpl.h"

// Where a string sits on the current origin: centred on it, or hanging from its top-left corner.
enum E_FontAnchor { FONT_CENTER = 0, FONT_TOPLEFT = 1 };

// How plain text is drawn: through the glyph lists; as one quad per glyph from the glyph texture; as one
// quad per line from a texture of that line (see text_lines.h), where the glyph texture exists too.
enum E_FontWay { FONT_LISTS = 0, FONT_GLYPHS = 1, FONT_LINES = 2 };

class Font_ogl {
 public:
  static int dx();
  static int dy();
  static char get_field(int ch, int x, int y);

  // One glyph in immediate mode; every set cell a unit square, y down.
  static void drawletter_nodl(char ch, bool smooth);
  // Compiles the plain and the smoothed glyph lists and makes the glyph texture; once, with the
  // context current.
  static void genlist();
  static void drawletter(char ch, bool smooth);

  // Makes the texture plain text is drawn from, one texel per cell; false where the driver cannot,
  // and text keeps going through the glyph lists.
  static bool make_texture();
  // The texels, rows packed tight, into the bound texture, sampled nearest and clamped at its edges:
  // a texel covers exactly the pixels of its cell.
  static void nearest_image(GLint inner, int width, int height, GLenum format, const GLubyte* texels);
  // The best way plain text may take: below the best the driver offers, the ways a lesser driver is
  // left with.
  static void use(E_FontWay best);
  // The way plain text is drawn now. A display list that records text keeps one recording per way;
  // text written while a list is recorded takes the glyphs, never a line's texture.
  static E_FontWay way();

  // Text at the current origin, over a dark rim one pixel wide. Blanks and characters without a glyph
  // keep their cell.
  static void write(const char* s, bool smooth, E_FontAnchor anchor);
  static void write(const std::string& s, bool smooth, E_FontAnchor anchor);
  // Lines one under the other, pitch units apart from the current origin down, each as write would
  // draw it there; drawn as lines, one texture and one quad for them all.
  static void write_lines(const char* const* lines, std::size_t count, float pitch, E_FontAnchor anchor);
  // Text at an absolute point of the current projection, whatever the model-view held.
  static void write(C3_tpl<int> pos, const char* s, bool smooth, E_FontAnchor anchor);
  static void write(C3_tpl<int> pos, const std::string& s, bool smooth, E_FontAnchor anchor);
  // Without display lists, always from the origin whatever the anchor.
  static void write_nodl(const char* s, bool smooth, E_FontAnchor anchor);
  static void write_nodl(const std::string& s, bool smooth, E_FontAnchor anchor);

  // The first length characters of s in the plain style where write would put them, moved by shift
  // units, in the current colour or in colour (0 to 255): what write itself draws, callable once more
  // for a shadow or an outline around the same text.
  static void write_glyphs(const char* s, std::size_t length, E_FontAnchor anchor, C3_tpl<float> shift);
  static void write_glyphs(const char* s, std::size_t length, E_FontAnchor anchor, C3_tpl<float> shift,
                           C3_tpl<int> colour);

 private:
  static GLuint dls;
  static GLuint dls_smooth;
};
