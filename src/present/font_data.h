// font_data.h: the pixel font's glyph table, 6 x 14 cells for each printable character.
#pragma once

class Font_data {
 public:
  static constexpr int first = 33;  // '!'
  static constexpr int last = 126;  // '~'
  static constexpr int count = last - first + 1;

  // Cell width and height.
  static constexpr int dx() { return 6; }
  static constexpr int dy() { return 14; }

  // '.' for a set cell, a blank for a clear one. Anything off the table is clear,
  // so a neighbour looked up across a glyph's edge never counts as set.
  char get_field(int ch, int x, int y) const;
};
