// cleared_time.h: the line under the level-cleared texts: this run's time and the best so far.
#pragma once

#include <string>

namespace drennik {

struct Clearedtime {
  // "Time 23.45 s: new best (was 25.10 s)", "Time 23.45 s: new best" for the first clear, or
  // "Time 25.10 s, best so far 23.45 s"; hundredths of a second, cut, not rounded.
  static std::string text(unsigned ms, unsigned previous_ms, bool new_best);
  // White, centred on (cx, cy - 30): below "Level cleared." and "Click to continue." and below the
  // three lines of the end of the game.
  static void draw(const std::string& text);
};

}  // namespace drennik
