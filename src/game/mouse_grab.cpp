// mouse_grab.cpp: the mouse held by the window (cursor hidden, motion relative) or let go.
#include "game/mouse_grab.h"

#include <SDL.h>

namespace drennik {

namespace {

bool jump_pending = false;

}  // namespace

void lockmouse() {
  SDL_ShowCursor(0);
  SDL_WM_GrabInput(SDL_GRAB_ON);
  mouse_jumped();
}

void mouse_jumped() { jump_pending = true; }

bool take_mouse_jump() {
  const bool jump = jump_pending;
  jump_pending = false;
  return jump;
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
