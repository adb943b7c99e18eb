// gamepad_test.cpp: what the pad's sticks ask for: the moves of the left one, the turning of the right
// one, the dead zone round both, and which axes belong to which stick.
#include "game/gamepad.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "support/events.h"

namespace {

using drennik::Game;
using drennik::Gamepad;
using drennik::Stick;
using shelltest::pad_axis_event;

unsigned keys(std::initializer_list<SDLKey> held) {
  unsigned bits = 0;
  for (SDLKey key : held) bits |= Game::held_bit(key);
  return bits;
}

TEST(Gamepad, TheLeftStickHoldsTheKeysOfTheNearestOfEightDirections) {
  struct Case {
    const char* name;
    Stick move;
    unsigned held;
  };
  const Case cases[] = {
      {"at rest", {0, 0}, 0},
      {"just inside the dead zone ahead", {0, -8000}, 0},
      {"inside the dead zone aslant, past it on neither axis alone", {5600, -5600}, 0},
      {"just past the dead zone ahead", {0, -8001}, keys({SDLK_w})},
      {"aslant just past the dead zone", {5700, -5700}, keys({SDLK_w, SDLK_d})},
      {"all the way ahead", {0, -32768}, keys({SDLK_w})},
      {"all the way back", {0, 32767}, keys({SDLK_s})},
      {"all the way left", {-32768, 0}, keys({SDLK_a})},
      {"all the way right", {32767, 0}, keys({SDLK_d})},
      {"ahead with a little play to the right", {9000, -32767}, keys({SDLK_w})},
      {"right with a little play back", {32767, 13000}, keys({SDLK_d})},
      {"back and left", {-20000, 30000}, keys({SDLK_s, SDLK_a})},
      {"ahead and left, the corner", {-32768, -32768}, keys({SDLK_w, SDLK_a})},
  };
  for (const Case& c : cases) EXPECT_EQ(Gamepad::held(c.move), c.held) << c.name;
}

TEST(Gamepad, TheRightStickTurnsByItsShareBeyondTheDeadZone) {
  struct Case {
    const char* name;
    Stick look;
    unsigned ms;
    double x, y;
  };
  const double full = Gamepad::full_turn_pixels_per_s;
  const Case cases[] = {
      {"at rest", {0, 0}, 1000, 0, 0},
      {"at the dead zone's edge", {8000, -8000}, 1000, 0, 0},
      {"all the way right for a second", {32767, 0}, 1000, full, 0},
      {"SDL's far left end counts as the end", {-32768, 0}, 1000, -full, 0},
      {"halfway from the edge up", {0, -20384}, 1000, 0, -full * 0.5},
      {"one axis in the zone, the other out", {7000, 32767}, 1000, 0, full},
      {"a frame's worth aslant", {32767, -32767}, 16, full * 0.016, -full * 0.016},
      {"no time", {32767, 32767}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const drennik::Lookturn turn = Gamepad::turning(c.look, c.ms);
    EXPECT_NEAR(turn.x, c.x, 0.05) << c.name;
    EXPECT_NEAR(turn.y, c.y, 0.05) << c.name;
  }
}

// Without a pad opened the axes are the usual pads' numbers: the triggers between the sticks move
// nothing; the right stick reads 0 within its dead zone, the left one keeps what it got.
TEST(Gamepad, AxesGoToTheirSticks) {
  Gamepad pad;
  SDL_Event button{};
  button.type = SDL_JOYBUTTONDOWN;
  EXPECT_FALSE(pad.take(button));
  for (const SDL_Event& event :
       {pad_axis_event(0, -300), pad_axis_event(1, 12000), pad_axis_event(2, -32768), pad_axis_event(3, 7999),
        pad_axis_event(4, -20000), pad_axis_event(5, -32768), pad_axis_event(6, 32767)})
    EXPECT_TRUE(pad.take(event));
  EXPECT_EQ(pad.move().x, -300);
  EXPECT_EQ(pad.move().y, 12000);
  EXPECT_EQ(pad.look().x, 0);
  EXPECT_EQ(pad.look().y, -20000);
  ASSERT_TRUE(pad.take(pad_axis_event(3, 8001)));
  EXPECT_EQ(pad.look().x, 8001);

  EXPECT_EQ(Gamepad::right_stick_axis(6), 3) << "Xbox and PlayStation pads";
  EXPECT_EQ(Gamepad::right_stick_axis(4), 2) << "a pad of two sticks and no triggers";
}

}  // namespace
