// text_lines.h: whole strings of the pixel font, rim and all, drawn once into a texture of their own
// and from then on one quad a line.
#pragma once

#include <GL/gl.h>

#include <cstddef>

namespace drennik {

// One line of a piece of text: its characters and where its first cell starts.
struct Textline {
  const char* s;
  std::size_t length;
  float left;
};

class Textlines {
 public:
  // Pieces of text kept at most, each one texture; past them the one drawn least lately makes room.
  // The game's own texts fit with room to spare, so only its one-off texts (a cleared level's time)
  // ever go.
  static constexpr std::size_t most = 64;

  // The first length characters of s over their dark rim, the string's first cell at (left, top) of
  // the current model-view, in the current colour: from the line's texture, made now if it is new.
  // False, with nothing drawn, where the result would not be the glyphs' very pixels (the model-view
  // is not a whole number of pixels per cell on whole pixels, the colour is not whole bytes, a display
  // list is being recorded, which would keep a texture that may later hold another line) or where
  // the driver cannot make the texture.
  static bool write(const char* s, std::size_t length, float left, float top);
  // Lines one under the other, pitch units apart, the first's top at top, drawn as the glyphs draw them
  // line after line: one texture and one quad for them all. False, with nothing drawn, as above or
  // where the lines do not start a whole number of units apart.
  static bool write(const Textline* lines, std::size_t count, float top, float pitch);

  // Pieces held now, each one texture.
  static std::size_t kept();
  // Lines drawn from their pieces' textures so far, and textures made for pieces so far.
  static unsigned long written();
  static unsigned long made();
};

}  // namespace drennik
