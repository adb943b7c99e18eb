// events.h: real SDL events for the shell tests, put on SDL's own queue as the window would.
#pragma once

#include <SDL.h>

namespace shelltest {

inline SDL_Event typed(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

inline SDL_Event key_event(SDLKey symbol) {
  SDL_Event event = typed(SDL_KEYDOWN);
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = symbol;
  return event;
}

inline void press(SDLKey symbol) {
  SDL_Event event = key_event(symbol);
  SDL_PushEvent(&event);
}

// Empties the queue, so a test starts with no event left over from the one before.
inline void drain() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

}  // namespace shelltest
