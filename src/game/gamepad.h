// gamepad.h: the first pad SDL 1.2 finds: its left stick flies the probe as the movement keys do, its
// right stick turns the view as the mouse does, and three of its buttons stand for keys.
#pragma once

#include <SDL.h>

#include <ostream>

namespace drennik {

// A stick's two axes as SDL reports them, -32768 to 32767; left and up are negative.
struct Stick {
  int x = 0;
  int y = 0;
};

// The view's turning for some time, in pixels of mouse motion.
struct Lookturn {
  double x = 0;
  double y = 0;
};

class Gamepad {
 public:
  // The buttons by the numbers Linux gives an Xbox pad (A, Back, Start), which most pads follow.
  enum Button : Uint8 { CONTINUE = 0, HELP = 6, PAUSE = 7 };
  // An axis of a stick up to this far from its middle reads as the stick at rest.
  static constexpr int dead_zone = 8000;
  // The right stick pushed all the way turns the view as this much mouse motion a second does, so
  // its turning follows the mouse's sensitivity (at the default 20 degrees for 100 pixels, 180
  // degrees a second) and its inversion.
  static constexpr double full_turn_pixels_per_s = 900;

  // Opens the first pad SDL finds, when there is one, and says which on a line of out (or on err
  // that it cannot be opened: the game plays on without it).
  static void open_first(std::ostream& out, std::ostream& err);
  // The first axis of the right stick on a pad of so many axes: the Xbox and PlayStation pads put
  // their triggers between the sticks, a pad of four axes has none.
  static int right_stick_axis(int axes);

  // An axis's motion, kept for the stick it moves. True for every axis event: nothing else reads them.
  bool take(const SDL_Event& event);
  // The sticks as they are now; an axis within the dead zone reads 0 on the right stick.
  Stick move() const { return move_; }
  Stick look() const;

  // The movement keys, one bit each as Game::held_keys() gives them, that make the moves the left stick
  // asks for: none within the dead zone (measured round the middle), otherwise the nearest of the eight
  // directions, so a stick pushed straight ahead with a little play to the side flies straight.
  static unsigned held(Stick move);
  // The right stick's turning over ms: each axis past the dead zone turns at its share of the way
  // from the zone's edge to its end.
  static Lookturn turning(Stick look, unsigned ms);

 private:
  Stick move_;
  Stick look_;
};

}  // namespace drennik
