// font_ogl.h: writes text with the pixel font from one glyph texture (or one display list per glyph),
// one unit per cell.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <string>

#include "math/c3_tpl.h"

// Where a string sits on the current origin: centred on it, or hanging from its top-left corner.
enum E_FontAnchor { FONT_CENTER = 0, FONT_TOPLEFT = 1 };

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
  // Off: plain text through the glyph lists even where the texture exists, as on such a driver.
  static void use_texture(bool on);
  // The way plain text is drawn now: 1 from the texture, 0 through the glyph lists. A display list
  // that records text keeps one recording per way.
  static int way();

  // Text at the current origin, over a dark rim one pixel wide. Blanks and characters without a glyph
  // keep their cell.
  static void write(const char* s, bool smooth, E_FontAnchor anchor);
  static void write(const std::string& s, bool smooth, E_FontAnchor anchor);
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
