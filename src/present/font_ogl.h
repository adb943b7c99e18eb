// font_ogl.h: writes text with the pixel font, one display list per glyph, one unit per cell.
#pragma once

#include <GL/gl.h>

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
  // Compiles the plain and the smoothed glyph lists; once, with the context current.
  static void genlist();
  static void drawletter(char ch, bool smooth);

  // Text at the current origin. Blanks and characters without a glyph keep their cell.
  static void write(const char* s, bool smooth, E_FontAnchor anchor);
  static void write(const std::string& s, bool smooth, E_FontAnchor anchor);
  // Text at an absolute point of the current projection, whatever the model-view held.
  static void write(C3_tpl<int> pos, const char* s, bool smooth, E_FontAnchor anchor);
  static void write(C3_tpl<int> pos, const std::string& s, bool smooth, E_FontAnchor anchor);
  // Without display lists, always from the origin whatever the anchor.
  static void write_nodl(const char* s, bool smooth, E_FontAnchor anchor);
  static void write_nodl(const std::string& s, bool smooth, E_FontAnchor anchor);

 private:
  static GLuint dls;
  static GLuint dls_smooth;
};
