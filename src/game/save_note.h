// save_note.h: the editor's word in the window on a save that failed, shown for a few seconds.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace drennik {

class Savenote {
 public:
  static constexpr Uint32 shown_ms = 6000;
  // The lines of text (one a "\n") shown from now_ms for shown_ms; "" shows nothing.
  void set(const std::string& text, Uint32 now_ms);
  // Inside the window-pixel bracket: the lines at the top left, below the gauges, while they are due.
  void draw(Uint32 now_ms) const;
  bool shown(Uint32 now_ms) const { return !lines_.empty() && now_ms - since_ < shown_ms; }

 private:
  std::vector<std::string> lines_;
  Uint32 since_ = 0;
};

}  // namespace drennik
