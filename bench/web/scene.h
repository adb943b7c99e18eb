// scene.h: the frames the browser's build and the desktop's are measured and compared on.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>

#include "game/game.h"

namespace scene {

// The game's view in the open window of w x h, as the game sets it up (projection, lights, lists),
// the levels read from dir.
void view(int w, int h, const char* dir);

// A level played on a driven clock of play: seeded with its number, so both builds see the very same
// particles at the same moment.
struct Play {
  std::unique_ptr<drennik::Game> game;
  Uint32 clock = 100000;

  // One frame of play as the main loop makes it: the clock's step, a tick (the probe turning slowly
  // if turning), clear, draw, the frame's error check, swap.
  void frame(bool turning);
  // The same frame drawn again, nothing moved.
  void draw();
};

// Level after play_ms of play (ticks of 16 ms) from its start, the probe looking the way it starts.
Play level_after(int level, unsigned play_ms);
// Level at its start with the detector's particles made until at least count are in view; the clock
// then stands still so none goes.
Play crowd(int level, std::size_t count);
// Particles in the current view, as the particle pass judges them.
std::size_t in_view(drennik::Game& game);

}  // namespace scene
