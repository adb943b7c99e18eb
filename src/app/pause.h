// pause.h: the pause of play: the window loses the focus or is iconified, or the Pause key or the pad's
// pause button; a click, the Pause key or that button, once the window has the focus again, goes on.
#pragma once

#include <SDL.h>

namespace drennik {

class Pause {
 public:
  // Sees every event but the pad's sticks before the game does. True when the event was used up:
  // while paused only Escape, F10 and the window's own events get through.
  bool handle(const SDL_Event& event);
  bool on() const;
  // Stops the clock of play and frees the mouse; resume() gives back the grab it took.
  void pause();
  void resume();

 private:
  // The Pause key: pauses, or goes on once the window has the focus.
  void toggle();

  bool focused_ = true;
  bool regrab_ = false;
};

}  // namespace drennik
