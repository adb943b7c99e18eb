// playclock.cpp: one number per frame, the wall clock less the pauses, or what a recording says.
#include "base/playclock.h"

namespace drennik {

namespace {

Uint32 paused_total = 0;  // ms spent paused since the last reset
Uint32 paused_since = 0;  // wall clock when the running pause began
bool stopped = false;
bool latched = false;  // a frame has started: now() answers its value
bool driven = false;
Uint32 frame_value = 0;

Uint32 live() { return (stopped ? paused_since : SDL_GetTicks()) - paused_total; }

}  // namespace

Uint32 Playclock::now() { return latched ? frame_value : live(); }

Uint32 Playclock::frame() {
  if (!driven) frame_value = live();
  latched = true;
  return frame_value;
}

void Playclock::pause() {
  if (stopped) return;
  paused_since = SDL_GetTicks();
  stopped = true;
}

void Playclock::resume() {
  if (!stopped) return;
  paused_total += SDL_GetTicks() - paused_since;
  stopped = false;
}

bool Playclock::paused() { return stopped; }

void Playclock::drive(Uint32 value) {
  driven = true;
  frame_value = value;
}

void Playclock::reset() {
  paused_total = paused_since = frame_value = 0;
  stopped = latched = driven = false;
}

}  // namespace drennik
