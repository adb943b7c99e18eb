// pause.cpp: which events pause and resume play, and what a paused game lets through.
#include "app/pause.h"

#include "base/playclock.h"
#include "game/gamepad.h"
#include "game/mouse_grab.h"

namespace drennik {

bool Pause::on() const { return Playclock::paused(); }

void Pause::pause() {
  if (on()) return;
  Playclock::pause();
  regrab_ = ismouselocked();
  if (regrab_) unlockmouse();
}

void Pause::resume() {
  if (!on()) return;
  Playclock::resume();
  if (regrab_) lockmouse();
  regrab_ = false;
}

void Pause::toggle() {
  if (!on())
    pause();
  else if (focused_)
    resume();
}

bool Pause::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_ACTIVEEVENT:
      // The pointer leaving the window is no reason to stop; losing the keys or the window is.
      if (event.active.gain == 0 && (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0) {
        if ((event.active.state & SDL_APPINPUTFOCUS) != 0) focused_ = false;
        pause();
      } else if (event.active.gain != 0 && (event.active.state & SDL_APPINPUTFOCUS) != 0) {
        // Back in focus the game still waits for the player to say so.
        focused_ = true;
      }
      return false;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_PAUSE) {
        toggle();
        return true;
      }
      return on() && event.key.keysym.sym != SDLK_ESCAPE && event.key.keysym.sym != SDLK_F10;
    // The pad's pause button is the Pause key; its other buttons wait, as the keys do.
    case SDL_JOYBUTTONDOWN:
      if (event.jbutton.button == Gamepad::PAUSE) {
        toggle();
        return true;
      }
      return on();
    case SDL_JOYBUTTONUP:
      return on();
    case SDL_MOUSEBUTTONDOWN:
      if (!on()) return false;
      if (focused_) resume();
      return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYUP:
      return on();
    default:
      return false;
  }
}

}  // namespace drennik
