// autopilot_gl_test.cpp: every shipped level played through as a player would, along its way out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "game/game.h"
#include "game/mouse_grab.h"
#include "math/c3_format.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"
#include "levelkit/steer.h"
#include "levelkit/wayout.h"

namespace drennik {
namespace {

// Levels 1 to 6 are played in one chain. For each, find_way_out yields waypoints, fly steers the
// player along them through game.action and game.tick, and the test clicks the closing message
// away and builds the next Game from the cleared one. Wall contacts and time played are held under
// limits, per level and, for contacts, in total.
constexpr unsigned frame_ms = 16;
constexpr float reached = 0.02f;

struct Flight {
  bool cleared = false;
  int frames = 0;
  int contacts = 0;
  unsigned played_ms = 0;
};

// Turns toward the next waypoint with the mouse, holds forward, one frame at a time. The frame is
// shortened only for the last bit of a run, so the probe stops on the waypoint instead of past it.
Flight fly(Game& game, const levelkit::WayOut& way) {
  Flight run;
  // Steering starts at the second point of the path, which is why the caller first checks that
  // there are two.
  size_t next = 1;
  int last_percent = game.get_energy().percent();
  // The frame cap ends the flight of a stuck probe after at most 320 seconds of play, and cleared
  // then stays false.
  while (next < way.path.size() && game.get_state() == STATE_PLAYING && run.frames < 20000) {
    const levelkit::Steer steer =
        levelkit::steer_toward(game.get_player()->get_pos(), game.get_player()->get_rot(), way.path[next]);
    const double distance = steer.distance;
    if (distance < reached) {
      ++next;
      continue;
    }
    if (steer.dx != 0 || steer.dy != 0) game.action(ACTION_TURN, steer.dx, steer.dy);
    game.action(ACTION_FORWARD);
    unsigned ms = frame_ms;
    const double step = 0.03 * frame_ms;
    // A full frame covers 0.03 * 16 = 0.48 units. With 0.1 left, 3.33 rounds up to 4 ms; rounding
    // up also keeps the tick from ever being 0.
    if (distance < step) ms = static_cast<unsigned>(std::ceil(distance / 0.03));
    game.tick(ms);
    run.played_ms += ms;
    ++run.frames;
    if (run.frames % 64 == 0) {
      gametest::game_view();
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      game.draw();
    }
    const int percent = game.get_energy().percent();
    // Contacts are inferred from lost energy, two percent each: a fall from 100 to 96 counts as 2,
    // a fall of one percent as none.
    run.contacts += (last_percent - percent) / 2;
    last_percent = percent;
  }
  run.cleared = game.get_state() == STATE_CLEARED;
  return run;
}

TEST(Autopilot, ClearsAllSixLevelsAndFinishes) {
  unlockmouse();
  gametest::use_shipped_levels();
  auto game = std::make_unique<Game>(nullptr, DIFFI_NORMAL);
  int total_contacts = 0;
  for (int level = 1; level <= 6; ++level) {
    ASSERT_EQ(game->get_level(), level);
    const levelkit::WayOut way = levelkit::find_way_out(game->get_map(), game->get_player()->get_pos());
    ASSERT_TRUE(way.found) << "level " << level;
    ASSERT_GE(way.path.size(), 2u);
    const Flight run = fly(*game, way);
    std::printf("level %d: %zu waypoints, %.1f units, %d frames, %.1f s of play, %d wall contacts\n", level,
                way.path.size(), way.length, run.frames, run.played_ms / 1000.0, run.contacts);
    ASSERT_TRUE(run.cleared) << "level " << level << " ended in state " << game->get_state() << " at "
                             << game->get_player()->get_pos();
    EXPECT_LE(run.contacts, 3) << "level " << level;
    EXPECT_LT(run.played_ms, 90000u);
    total_contacts += run.contacts;

    // The player waits for the message, then clicks it away.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.x = 400;
    click.button.y = 300;
    EXPECT_TRUE(game->handle_event(click));
    EXPECT_EQ(game->get_state(), STATE_CLEARED) << "the click came before the message";
    // 32 frames of 16 ms let 512 ms pass, after which the same click must be acted on.
    for (int frame = 0; frame < 32; ++frame) game->tick(frame_ms);
    EXPECT_TRUE(game->handle_event(click));
    unlockmouse();
    if (level < 6) {
      ASSERT_EQ(game->get_state(), STATE_ADVANCE) << "level " << level;
      // The new game is built before the assignment destroys the old one, so the pointer handed
      // over is still valid during construction.
      game = std::make_unique<Game>(game.get(), DIFFI_NORMAL);
    }
  }
  EXPECT_EQ(game->get_state(), STATE_QUIT);
  EXPECT_FALSE(game->inprogress());
  EXPECT_LE(total_contacts, 6);
}

}  // namespace
}  // namespace drennik
