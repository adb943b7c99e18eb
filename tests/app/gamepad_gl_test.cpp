// gamepad_gl_test.cpp: the pad's events pushed through the real loop (no device is needed): the left
// stick flies, the right one turns the view, the buttons pause, move on and close the help.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/main_loop.h"
#include "base/config.h"
#include "base/playclock.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/gamepad.h"
#include "math/c3_tpl.h"
#include "support/events.h"
#include "support/loop.h"

namespace {

using drennik::Config;
using drennik::Game;
using drennik::Gamepad;
using drennik::Mainloop;
using drennik::Playclock;

using shelltest::pad_axis;
using shelltest::pad_button;

constexpr Uint32 first_pass_ms = 1000;
constexpr Uint32 frame_ms = 16;

// The loop on a clock of play driven pass by pass, as a recorded run drives it: every tick is known.
class Pad : public shelltest::Loop {
 protected:
  void SetUp() override {
    Loop::SetUp();
    fresh_loop();
  }
  // A new loop whose first pass, with nothing pushed, brings its start-up's tick. The driven clock
  // goes on from the real one, which the loop read as it was made.
  void fresh_loop() {
    loop = std::make_unique<Mainloop>(std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL));
    clock = Playclock::now();
    ASSERT_TRUE(passes(1, first_pass_ms));
    first_tick = clock;
  }
  // count passes, each ms after the last on the clock of play.
  bool passes(int count, Uint32 ms = frame_ms) {
    for (int i = 0; i < count; ++i) {
      clock += ms;
      Playclock::drive(clock);
      if (!pass()) return false;
    }
    return true;
  }
  C3_tpl<float> pos() const { return loop->game()->get_player()->get_pos(); }
  C3_tpl<float> view() const { return loop->game()->get_player()->get_rot(); }

  Uint32 clock = 0;
  // The first pass's tick: the clock of play from 0 to its frame.
  Uint32 first_tick = 0;
};

void expect_same(C3_tpl<float> got, C3_tpl<float> want, const char* what) {
  EXPECT_EQ(got.x, want.x) << what;
  EXPECT_EQ(got.y, want.y) << what;
  EXPECT_EQ(got.z, want.z) << what;
}

// The stick's moves are the held keys' own: the same ticks with the key held end on the same point.
TEST_F(Pad, TheLeftStickFliesAsTheMovementKeysDo) {
  struct Case {
    const char* name;
    int x, y;
    SDLKey key;  // SDLK_UNKNOWN: no move
  };
  const Case cases[] = {
      {"ahead", 0, -32768, SDLK_w},
      {"back", 0, 32767, SDLK_s},
      {"left", -32767, 0, SDLK_a},
      {"right", 32767, 0, SDLK_d},
      {"ahead with a little play to the left", -6000, -30000, SDLK_w},
      {"a little, within the dead zone", 4000, -6000, SDLK_UNKNOWN},
  };
  constexpr int frames = 5;
  for (const Case& c : cases) {
    fresh_loop();
    const C3_tpl<float> start = pos();
    pad_axis(0, c.x);
    pad_axis(1, c.y);
    ASSERT_TRUE(passes(frames));
    Game keyed(nullptr, drennik::DIFFI_NORMAL);
    keyed.tick(first_tick);
    for (int i = 0; i < frames; ++i) {
      keyed.handle_state(Game::held_bit(c.key));
      keyed.tick(frame_ms);
    }
    expect_same(pos(), keyed.get_player()->get_pos(), c.name);
    if (c.key != SDLK_UNKNOWN) {
      EXPECT_NE(pos().x + pos().z, start.x + start.z) << c.name;
    }
    // Let go, it stops.
    pad_axis(0, 0);
    pad_axis(1, 0);
    ASSERT_TRUE(passes(1));
    const C3_tpl<float> stopped = pos();
    ASSERT_TRUE(passes(3));
    expect_same(pos(), stopped, c.name);
  }
}

// 100 ms all the way over: as 90 pixels of mouse motion, at whatever sensitivity, inverted or not.
TEST_F(Pad, TheRightStickTurnsTheViewAsTheMouseSettingsSay) {
  struct Case {
    const char* name;
    int x, y;
    double sensitivity;
    bool inverted;
    float pitch, yaw;
  };
  const Case cases[] = {
      {"all the way right", 32767, 0, 20, false, 0, 18},
      {"all the way left, twice as sensitive", -32768, 0, 40, false, 0, -36},
      {"halfway up", 0, -20384, 20, false, -9, 0},
      {"halfway up, inverted", 0, -20384, 20, true, 9, 0},
      {"down and right", 32767, 32767, 10, false, 9, 9},
      {"a little, within the dead zone", 7000, -7000, 20, false, 0, 0},
  };
  for (const Case& c : cases) {
    Config::set_sensitivity(c.sensitivity);
    Config::set_mouse_reverse(c.inverted);
    fresh_loop();
    pad_axis(3, c.x);
    pad_axis(4, c.y);
    ASSERT_TRUE(passes(4, 25));
    EXPECT_NEAR(view().x, c.pitch, 0.01) << c.name;
    EXPECT_NEAR(view().y, c.yaw, 0.01) << c.name;
    // The triggers between the sticks turn nothing, and a stick let go turns no more.
    pad_axis(2, 32767);
    pad_axis(3, 0);
    pad_axis(4, 0);
    ASSERT_TRUE(passes(1));
    const C3_tpl<float> stopped = view();
    pad_axis(5, -32768);
    ASSERT_TRUE(passes(3));
    expect_same(view(), stopped, c.name);
  }
  Config::set_sensitivity(20);
  Config::set_mouse_reverse(false);
}

TEST_F(Pad, TheHelpButtonClosesTheHelpAndBringsItBack) {
  ASSERT_GT(loop->help_ms_left(), 0u);
  pad_button(1);
  ASSERT_TRUE(passes(1));
  EXPECT_GT(loop->help_ms_left(), 0u) << "another button";
  pad_button(Gamepad::HELP);
  ASSERT_TRUE(passes(1));
  EXPECT_EQ(loop->help_ms_left(), 0u);
  pad_button(Gamepad::HELP);
  ASSERT_TRUE(passes(1));
  EXPECT_GT(loop->help_ms_left(), 0u);
  EXPECT_EQ(loop->unhandled_keys(), 0u) << "no button counts as a key nobody wanted";
}

TEST_F(Pad, ThePauseButtonPausesAndGoesOn) {
  pad_button(Gamepad::PAUSE);
  ASSERT_TRUE(passes(1));
  ASSERT_TRUE(loop->paused());
  const unsigned elapsed = loop->game()->get_elapsed();
  // While paused the other buttons wait: the help stays.
  pad_button(Gamepad::HELP);
  ASSERT_TRUE(passes(3));
  EXPECT_EQ(loop->game()->get_elapsed(), elapsed);
  EXPECT_GT(loop->help_ms_left(), 0u);
  pad_button(Gamepad::PAUSE);
  ASSERT_TRUE(passes(2));
  EXPECT_FALSE(loop->paused());
  EXPECT_GT(loop->game()->get_elapsed(), elapsed);
}

// A stick held through a pause moves nothing while paused; one let go while paused is let go after it.
TEST_F(Pad, SticksMoveNothingWhilePausedAndStayAsTheyWereLeft) {
  pad_axis(1, -32768);
  pad_axis(3, 32767);
  ASSERT_TRUE(passes(2));
  pad_button(Gamepad::PAUSE);
  ASSERT_TRUE(passes(1));
  ASSERT_TRUE(loop->paused());
  const C3_tpl<float> here = pos();
  const C3_tpl<float> looking = view();
  ASSERT_TRUE(passes(3));
  expect_same(pos(), here, "paused, held");
  expect_same(view(), looking, "paused, held");
  pad_axis(1, 0);
  pad_axis(3, 0);
  pad_button(Gamepad::PAUSE);
  ASSERT_TRUE(passes(4));
  ASSERT_FALSE(loop->paused());
  expect_same(pos(), here, "let go while paused");
  expect_same(view(), looking, "let go while paused");
}

TEST_F(Pad, TheContinueButtonMovesOnFromAnEndScreenOnly) {
  pad_button(Gamepad::CONTINUE);
  ASSERT_TRUE(passes(1));
  EXPECT_EQ(loop->game()->get_level(), 1);
  EXPECT_EQ(loop->game()->get_state(), drennik::STATE_PLAYING) << "in play it does nothing";

  // Out of the cube: cleared; the button waits for the end screen's delay, then moves on.
  loop->game()->get_player()->set_pos(C3_tpl<float>(-1, 40, 40));
  ASSERT_TRUE(passes(1));
  ASSERT_EQ(loop->game()->get_state(), drennik::STATE_CLEARED);
  pad_button(Gamepad::CONTINUE);
  ASSERT_TRUE(passes(1));
  EXPECT_EQ(loop->game()->get_state(), drennik::STATE_CLEARED) << "before the end screen shows";
  ASSERT_TRUE(passes(1, Tweak::fin_i()));
  ASSERT_TRUE(loop->game()->get_enddelay().over());
  pad_button(Gamepad::CONTINUE);
  ASSERT_TRUE(passes(1));
  EXPECT_EQ(loop->game()->get_level(), 2);
  EXPECT_EQ(loop->game()->get_state(), drennik::STATE_PLAYING);
}

}  // namespace
