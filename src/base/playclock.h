// playclock.h: the clock of play: wall-clock milliseconds that stand still while the game is paused
// and that a recorded run can drive. Particles are born and age by it, scheduled jingles wait for it.
#pragma once

#include <SDL.h>

namespace drennik {

class Playclock {
 public:
  // The value of the frame being made. Until the loop starts a frame it follows the wall clock
  // (SDL_GetTicks less the time spent paused).
  static Uint32 now();
  // Starts a frame: every reading until the next frame() gives the value returned here, so all a
  // frame does (births, ages, due jingles) happens at one instant.
  static Uint32 frame();
  // A stopped clock keeps its value; time spent stopped never shows in now().
  static void pause();
  static void resume();
  static bool paused();
  // The next frames take their values from outside (a recorded run played back) instead of the wall
  // clock: each frame() after drive(value) returns value.
  static void drive(Uint32 value);
  // Back to the wall clock, nothing paused, no frame started: for a fresh run and for tests.
  static void reset();
};

}  // namespace drennik
