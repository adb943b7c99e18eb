// level_title.h: which level is being played: its number and name at the top of the window for the
// first seconds of every level; the sandbox after the sixth says what it is and how to leave.
#pragma once

#include <string>

namespace drennik {

struct Leveltitle {
  // Milliseconds of play for which a level shows its title.
  static constexpr unsigned shown_ms = 3000;
  // "level 3 of 6: the stairs"; "the sandbox" for every level past the sixth.
  static std::string text(int level);
  // The smaller line below the title, "" when there is none.
  static std::string note(int level);
  // A level of one's own, by its file's name: "your level: NAME", any byte the font has no glyph
  // for shown as '?', and a long name cut to its last characters.
  static std::string own(const std::string& name);
  // Both lines, white, centred at the top: the title twice the font's size from 56 pixels down,
  // below the gauges and the pause text, the note under it; all above the window's middle.
  static void draw(int level);
  // The same for a title and note of any level.
  static void draw(const std::string& title, const std::string& note);
};

}  // namespace drennik
