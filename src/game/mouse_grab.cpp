// mouse_grab.cpp: the mouse held by the window (cursor hidden, motion relative) or let go.
#include "game/mouse_grab.h"

#include <SDL.h>

namespace drennik {

void lockmouse() {
  SDL_ShowCursor(0);
  SDL_WM_GrabInput(SDL_GRAB_ON);
}

void unlockmouse() {
  SDL_ShowCursor(1);
  SDL_WM_GrabInput(SDL_GRAB_OFF);
}

bool ismouselocked() { return SDL_ShowCursor(-1) == 0; }

void togglemouselock() {
  if (ismouselocked())
    unlockmouse();
  else
    lockmouse();
}

}  // namespace drennik
