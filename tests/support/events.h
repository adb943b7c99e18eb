// events.h: real SDL events for the shell tests, put on SDL's own queue as the window or a pad would.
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

// A pad's axis moved to value (-32768 to 32767), as SDL reports it.
inline SDL_Event pad_axis_event(int axis, int value) {
  SDL_Event event = typed(SDL_JOYAXISMOTION);
  event.jaxis.axis = static_cast<Uint8>(axis);
  event.jaxis.value = static_cast<Sint16>(value);
  return event;
}

inline void pad_axis(int axis, int value) {
  SDL_Event event = pad_axis_event(axis, value);
  SDL_PushEvent(&event);
}

// A pad's button pressed and let go.
inline void pad_button(Uint8 button) {
  SDL_Event event = typed(SDL_JOYBUTTONDOWN);
  event.jbutton.button = button;
  event.jbutton.state = SDL_PRESSED;
  SDL_PushEvent(&event);
  event.type = SDL_JOYBUTTONUP;
  event.jbutton.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

// Empties the queue, so a test starts with no event left over from the one before.
inline void drain() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

}  // namespace shelltest
