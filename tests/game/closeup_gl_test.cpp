// closeup_gl_test.cpp: the probe up close to a wall: it slides and pays by how hard it pushes, no
// frame is long enough to pass a wall, the near sensor shows a wall at arm's length, a touch leaves
// sparks, the view never looks through a wall, and the clock waits for the first move.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "game/game.h"
#include "present/particles.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"

namespace drennik {
namespace {

using gametest::game_at;
using gametest::Rules;

float distance(C3_tpl<float> a, C3_tpl<float> b) {
  const C3_tpl<float> d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Holds forward for ticks of ms each; the health the push cost.
int push(Game& game, int ticks, unsigned ms) {
  const int before = game.get_energy().percent();
  for (int i = 0; i < ticks; ++i) {
    game.action(ACTION_FORWARD);
    game.tick(ms);
  }
  return before - game.get_energy().percent();
}

// Pressed against level 1's nearest wall and turned by yaw degrees from facing it, forward held for ten
// 16 ms ticks: how far the probe got along the wall and what it paid.
struct Slide {
  float moved;
  int health;
};
Slide slide_at(float yaw) {
  auto game = game_at(1);
  gametest::WallAhead wall;
  EXPECT_TRUE(gametest::face_wall(*game, &wall));
  game->get_player()->get_position().set_rotation(wall.rotation + C3_tpl<float>(0, yaw, 0));
  const int health = push(*game, 10, 16);
  return {distance(game->get_player()->get_pos(), wall.free), health};
}

TEST(Closeup, AProbeSlidesAlongAWallAndPaysByHowHardItPushes) {
  const Rules today(false);
  const Slide head_on = slide_at(0);
  EXPECT_LT(head_on.moved, 0.02f) << "head-on goes nowhere";
  EXPECT_EQ(head_on.health, 20) << "2 for every sixtieth of a second, as ever";
  // At 45 degrees the part along the wall is taken: 10 ticks of 0.48 units, a cos 45 of them.
  const Slide angled = slide_at(45);
  EXPECT_NEAR(angled.moved, 4.8f * std::cos(3.14159265f / 4), 0.1f);
  EXPECT_GT(angled.health, 0);
  EXPECT_LT(angled.health, 20) << "a graze costs less than a push";
  const Slide graze = slide_at(75);
  EXPECT_LT(graze.health, angled.health);
  // Turned away from the wall, along it and off it: no contact, no cost.
  const Slide away = slide_at(120);
  EXPECT_GT(away.moved, 4.0f);
  EXPECT_EQ(away.health, 0);
}

TEST(Closeup, ByTheRulesAsFirstBuiltATouchStopsTheProbeDead) {
  const Rules classic(true);
  for (float yaw : {0.0f, 30.0f, 45.0f}) {
    const Slide stopped = slide_at(yaw);
    EXPECT_LT(stopped.moved, 0.02f) << yaw << " degrees";
    EXPECT_EQ(stopped.health, 20) << yaw << " degrees";
  }
}

// Forward held from every level's start for three seconds: in frames of 150 ms or one of 2 s the probe
// ends where 16 ms frames take it, on this side of the wall, and pays about as much for the push.
TEST(Closeup, NoFrameIsLongEnoughToPassAWall) {
  for (bool classic : {false, true}) {
    const Rules rules(classic);
    for (int level = 1; level <= 6; ++level) {
      auto steady = game_at(level);
      const int paid = push(*steady, 3000 / 16, 16);
      for (unsigned ms : {150u, 2000u}) {
        auto slow = game_at(level);
        const int slow_paid = push(*slow, static_cast<int>(3000 / ms), ms);
        const std::string where =
            "level " + std::to_string(level) + ", " + std::to_string(ms) + " ms frames" + (classic ? ", classic" : "");
        EXPECT_EQ(slow->get_state(), steady->get_state()) << where;
        EXPECT_LT(distance(slow->get_player()->get_pos(), steady->get_player()->get_pos()), 0.5f) << where;
        EXPECT_TRUE(slow->isvalid(slow->get_player()->get_pos())) << where;
        EXPECT_NEAR(slow_paid, paid, 10) << where;
      }
    }
  }
}

// Level 1's start, one unit from the wall to the north, looking at it: the particles on the part of the
// wall in view after two seconds of play.
int sparks_on_the_wall_ahead(bool classic, unsigned seed) {
  const Rules rules(classic);
  Random::sseed(seed);
  auto game = game_at(1);
  const C3_tpl<float> start = game->get_player()->get_pos();
  const float wall = game->get_map().ray(start, C3_tpl<float>(0, 0, -1), 80);
  EXPECT_GT(wall, 1.5f);
  const C3_tpl<float> eye = start - C3_tpl<float>(0, 0, wall - 1);
  game->get_player()->set_pos(eye);
  game->get_player()->get_position().set_rotation(C3_tpl<float>(0, 0, 0));
  for (int i = 0; i < 125; ++i) game->tick(16);
  // In view: within the 75 degrees up and down and the 4:3 window's width across.
  const float up = std::tan(75.0f / 2 * 3.14159265f / 180);
  const float across = up * 4 / 3;
  int n = 0;
  for (const Particle& particle : game->get_particles().list()) {
    const C3_tpl<float> p = particle.position * Tweak::blockscale_f() - eye;
    if (std::fabs(p.z + 1) > 0.05f) continue;
    if (std::fabs(p.x) <= across && std::fabs(p.y) <= up) ++n;
  }
  return n;
}

// The rays fall where the dice say: the mean of six seeds' plays.
TEST(Closeup, TheNearSensorShowsAWallAtArmsLength) {
  int today = 0;
  int first_built = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    today += sparks_on_the_wall_ahead(false, seed);
    first_built += sparks_on_the_wall_ahead(true, seed);
  }
  std::printf("sparks on the wall one unit ahead after 2 s, mean of six: %.1f, %.1f by the detector alone\n",
              today / 6.0, first_built / 6.0);
  EXPECT_GE(today, 8 * 6);
  EXPECT_LT(first_built, 2 * 6);
}

// A touch drops sparks on the wall around where the probe met it; as first built it drops none.
TEST(Closeup, ATouchLeavesSparksWhereTheProbeMetTheWall) {
  for (bool classic : {false, true}) {
    const Rules rules(classic);
    auto game = game_at(1);
    gametest::WallAhead wall;
    ASSERT_TRUE(gametest::face_wall(*game, &wall));
    ASSERT_EQ(push(*game, 1, 16), 2);
    int near = 0;
    for (const Particle& particle : game->get_particles().list())
      if (distance(particle.position * Tweak::blockscale_f(), wall.free) < 1.8f) ++near;
    if (classic) {
      EXPECT_EQ(near, 0);
    } else {
      EXPECT_GE(near, 2);
    }
  }
}

// Pressed into a wall at 45 degrees, in windows of several shapes: not one pixel of the open space's
// blue, which is all a look past the wall's face would show.
TEST(Closeup, TheViewNeverLooksThroughAWallItTouches) {
  struct Window {
    int w, h;
  };
  const Window windows[] = {{800, 600}, {testgl::width, testgl::height}, {1000, 300}, {300, 700}};
  auto game = game_at(1);
  gametest::WallAhead wall;
  ASSERT_TRUE(gametest::face_wall(*game, &wall));
  for (float yaw : {45.0f, -45.0f}) {
    game->get_player()->get_position().set_rotation(wall.rotation + C3_tpl<float>(0, yaw, 20));
    for (const Window& window : windows) {
      gametest::game_view();
      glViewport(0, 0, window.w, window.h);
      perspective(window.w, window.h);
      glMatrixMode(GL_MODELVIEW);
      glClearColor(0.1f, 0.1f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      game->draw();
      std::vector<unsigned char> rgb(static_cast<size_t>(window.w) * window.h * 3);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, window.w, window.h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
      int blue = 0;
      for (size_t i = 0; i < rgb.size(); i += 3)
        if (rgb[i] < 60 && rgb[i + 1] < 60 && rgb[i + 2] > 200) ++blue;
      EXPECT_EQ(blue, 0) << window.w << " x " << window.h << ", " << yaw << " degrees";
    }
  }
  gametest::game_view();
}

// By today's rules the level's time waits for the first movement key or the end of the opening
// message; turning is free. As first built it runs from the first frame.
TEST(Closeup, TheClockWaitsForTheFirstMove) {
  {
    const Rules today(false);
    auto game = game_at(1);
    game->action(ACTION_TURN, 300, 40);
    game->tick(10000);
    EXPECT_EQ(game->get_time().percent(), 100) << "ten seconds reading the help";
    EXPECT_GT(game->get_particles().size(), 0u) << "the detector runs all the same";
    game->action(ACTION_FORWARD);
    game->tick(9000);
    EXPECT_EQ(game->get_time().percent(), 90) << "nine seconds of the ninety after the first step";

    auto unmoved = game_at(1);
    unmoved->tick(16000 + 9000);
    EXPECT_EQ(unmoved->get_time().percent(), 90) << "the message's sixteen seconds, then nine";
  }
  {
    const Rules classic(true);
    auto game = game_at(1);
    game->tick(9000);
    EXPECT_EQ(game->get_time().percent(), 90);
  }
}

}  // namespace
}  // namespace drennik
