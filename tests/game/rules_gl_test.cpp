// rules_gl_test.cpp: a real level's rules: the way out, time and health, the end delay, level order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "base/playclock.h"
#include "base/random.h"
#include "game/game.h"
#include "game/mouse_grab.h"
#include "math/c3_format.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"
#include "world/levels.h"

namespace drennik {
namespace {

using gametest::game_at;
using gametest::unmoved_time_out_ms;

SDL_Event click() {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 400;
  e.button.y = 300;
  return e;
}

// Clicks grab the mouse; the tests give it back so that each starts alike.
struct FreeMouse {
  ~FreeMouse() { unlockmouse(); }
};

TEST(GameRules, ANewLevelStartsFresh) {
  const C3_tpl<float> starts[] = {
      {41, 40, 40.5f},       {23.8332f, 40.7511f, 37.75f},   {31.4259f, 51.8435f, 46.8324f},
      {36.5f, 16.0f, 46.0f}, {16.2624f, 15.1276f, 14.3564f}, {35.8657f, 63.5921f, 68.39f},
      {0, 0.4f, 0},  // the seventh plays the edited level from the probe's own first place
  };
  gametest::use_shipped_levels();
  auto game = std::make_unique<Game>(nullptr, DIFFI_NORMAL);
  for (int level = 1; level <= 7; ++level) {
    ASSERT_EQ(game->get_level(), level);
    EXPECT_EQ(game->get_state(), STATE_PLAYING) << "level " << level;
    EXPECT_TRUE(game->inprogress());
    EXPECT_EQ(game->get_player()->get_pos(), starts[level - 1]) << "level " << level;
    EXPECT_EQ(game->get_player()->get_rot(), C3_tpl<float>(0, 0, 0)) << "level " << level;
    EXPECT_EQ(game->get_time().percent(), 100);
    EXPECT_EQ(game->get_energy().percent(), 100);
    EXPECT_EQ(game->get_particles().size(), 0u);
    EXPECT_EQ(game->get_elapsed(), 0u);
    if (level <= 6) {
      EXPECT_TRUE(game->isvalid(starts[level - 1])) << "start of level " << level << " in a wall";
    }
    // Play a little so that the next level has something to start afresh from.
    game->action(ACTION_COLLISION);
    game->tick(1200);
    EXPECT_GT(game->get_particles().size(), 0u) << "level " << level;
    EXPECT_EQ(game->get_energy().percent(), 98);
    game = std::make_unique<Game>(game.get(), DIFFI_NORMAL);
  }
}

TEST(GameRules, OutOfTheCubeClearsTheLevel) {
  struct Case {
    C3_tpl<float> position;
    int state;
  };
  const Case cases[] = {
      {{80, 40, 40}, STATE_PLAYING},    {{0, 40, 40}, STATE_PLAYING},     {{80, 80, 80}, STATE_PLAYING},
      {{0, 0, 0}, STATE_PLAYING},       {{80.5f, 40, 40}, STATE_CLEARED}, {{-0.5f, 40, 40}, STATE_CLEARED},
      {{40, -0.5f, 40}, STATE_CLEARED}, {{40, 40, -0.5f}, STATE_CLEARED}, {{40, 80.5f, 40}, STATE_CLEARED},
      {{40, 40, 80.5f}, STATE_CLEARED}, {{-300, 900, 5}, STATE_CLEARED},
  };
  for (const Case& c : cases) {
    auto game = game_at(1);
    game->tick(300);
    game->get_player()->set_pos(c.position);
    const size_t queued = Audio::scheduled();
    game->cap();
    EXPECT_EQ(game->get_state(), c.state) << c.position;
    EXPECT_EQ(Audio::scheduled(), queued + (c.state == STATE_CLEARED ? 1 : 0)) << c.position;
    EXPECT_TRUE(game->inprogress());
    if (c.state == STATE_CLEARED) {
      // The end delay starts again from the moment of clearing.
      EXPECT_FALSE(game->get_enddelay().over());
      // A cleared level no longer moves, emits or counts down.
      const size_t particles = game->get_particles().size();
      game->action(ACTION_FORWARD);
      game->tick(5000);
      EXPECT_EQ(game->get_player()->get_pos(), c.position);
      EXPECT_EQ(game->get_particles().size(), particles);
      EXPECT_EQ(game->get_time().percent(), 100);
      EXPECT_EQ(game->get_elapsed(), 5300u);
      EXPECT_TRUE(game->get_enddelay().over());
    }
  }
}

TEST(GameRules, TimeRunningOutAsTheProbeLeavesLosesWithBothJingles) {
  auto game = game_at(1);
  game->tick(unmoved_time_out_ms() - 1);
  ASSERT_EQ(game->get_state(), STATE_PLAYING);
  ASSERT_FALSE(game->get_time().over());
  game->get_player()->set_pos(C3_tpl<float>(80.5f, 40, 40));
  const size_t queued = Audio::scheduled();
  game->tick(1);
  EXPECT_EQ(game->get_state(), STATE_LOST);
  EXPECT_EQ(Audio::scheduled(), queued + 2) << "passed and failed";
  EXPECT_TRUE(game->get_time().over());
  EXPECT_TRUE(game->inprogress());
}

TEST(GameRules, TimeOutAloneLoses) {
  auto game = game_at(2);
  const size_t queued = Audio::scheduled();
  game->tick(unmoved_time_out_ms());
  EXPECT_EQ(game->get_state(), STATE_LOST);
  EXPECT_EQ(Audio::scheduled(), queued + 1);
}

// Real wall contacts: the probe pushes into the nearest wall in 16 ms ticks. Each sixtieth of a second
// of the push costs 2 health, the first at once, so the ticks a little shorter than a sixtieth each cost
// 2 until the 25th, which begins no new sixtieth; the 52nd empties the health. By the rules as first
// built the sideways mark is stopped with the rest.
TEST(GameRules, PushingIntoAWallCostsTwoHealthPerSixtiethOfASecond) {
  const gametest::Rules classic(true);
  auto game = game_at(1);
  gametest::WallAhead wall;
  ASSERT_TRUE(gametest::face_wall(*game, &wall));
  struct Checkpoint {
    int tick;
    int health;
  };
  const Checkpoint checkpoints[] = {{1, 98}, {2, 96}, {24, 52}, {25, 52}, {26, 50}, {51, 2}, {52, 0}};
  int tick = 0;
  for (const Checkpoint& at : checkpoints) {
    while (tick < at.tick) {
      game->action(ACTION_FORWARD);
      // A second mark in the same tick is still the same push.
      if (tick % 2 == 0) game->action(ACTION_LEFT);
      game->tick(16);
      ++tick;
      EXPECT_EQ(game->get_player()->get_pos(), wall.free) << "tick " << tick;
    }
    EXPECT_EQ(game->get_energy().percent(), at.health) << "tick " << tick;
    EXPECT_EQ(game->get_state(), at.health > 0 ? STATE_PLAYING : STATE_LOST) << "tick " << tick;
  }
  EXPECT_TRUE(game->get_energy().empty());
}

// Holding forward for 600 ms from level 1's start runs into the wall ahead: the health the push costs
// is the same in the 1 ms ticks of a fast machine as in the 33 ms ticks of a slow one.
TEST(GameRules, AWallPushCostsTheSameWhateverTheTickLength) {
  const unsigned tick_lengths[] = {1, 16, 33};
  std::vector<int> lost;
  for (unsigned tick : tick_lengths) {
    auto game = game_at(1);
    for (unsigned held = 0; held < 600; held += tick) {
      game->action(ACTION_FORWARD);
      game->tick(std::min(tick, 600 - held));
    }
    lost.push_back(100 - game->get_energy().percent());
    std::printf("600 ms forward from level 1's start in %u ms ticks: %d health lost\n", tick, lost.back());
  }
  for (size_t i = 0; i < lost.size(); ++i) {
    EXPECT_GE(lost[i], 40) << tick_lengths[i] << " ms ticks: the push reached the wall";
    EXPECT_LE(std::abs(lost[i] - lost[0]), 4) << tick_lengths[i] << " ms ticks against 1 ms ticks";
  }
}

TEST(GameRules, OppositeMarksNextToAWallMakeNoContact) {
  auto game = game_at(1);
  gametest::WallAhead wall;
  ASSERT_TRUE(gametest::face_wall(*game, &wall));
  for (int frame = 0; frame < 10; ++frame) {
    game->action(ACTION_FORWARD);
    game->action(ACTION_BACKWARD);
    game->tick(16);
  }
  EXPECT_EQ(game->get_energy().percent(), 100);
  EXPECT_EQ(game->get_player()->get_pos(), wall.free);
}

TEST(GameRules, OneMillisecondForwardMovesThreeHundredths) {
  auto game = game_at(1);
  const C3_tpl<float> start = Levels::at(1).start;
  ASSERT_TRUE(game->isvalid(start - C3_tpl<float>(0, 0, 0.03f)));
  game->action(ACTION_FORWARD);
  game->tick(1);
  const C3_tpl<float> p = game->get_player()->get_pos();
  EXPECT_FLOAT_EQ(p.x, start.x);
  EXPECT_FLOAT_EQ(p.y, start.y);
  EXPECT_NEAR(p.z, start.z - 0.03f, 1e-5f);
  EXPECT_EQ(game->get_energy().percent(), 100);
}

TEST(GameRules, AZeroTickMovesNothingAndRunsDownNothing) {
  auto game = game_at(1);
  game->action(ACTION_FORWARD);
  game->tick(0);
  EXPECT_EQ(game->get_player()->get_pos(), Levels::at(1).start);
  EXPECT_EQ(game->get_elapsed(), 0u);
  EXPECT_EQ(game->get_particles().size(), 0u);
  EXPECT_FALSE(game->get_enddelay().over());
  // The mark was not consumed by the empty tick.
  game->tick(1);
  EXPECT_NEAR(game->get_player()->get_pos().z, Levels::at(1).start.z - 0.03f, 1e-5f);
}

// Same seed, same map: a burst is 150 attempts, so the particles must be the same as 150 direct attempts.
TEST(GameRules, DetectorCatchesUpOneBurstPerTick) {
  // The detector alone, as first built: no near sensor's sparks in the counts.
  const gametest::Rules classic(true);
  // A clock of play that stands still: no particle grows old between the ticks.
  Playclock::drive(100000);
  Playclock::frame();
  Random::sseed(1234);
  auto by_hand = game_at(3);
  Random::sseed(99);
  auto played = game_at(3);

  Random::sseed(7);
  for (int i = 0; i < 150; ++i) by_hand->addparticle();
  const size_t one_burst = by_hand->get_particles().size();
  for (int i = 0; i < 150; ++i) by_hand->action(ACTION_PARTICLE);
  const size_t two_bursts = by_hand->get_particles().size();
  ASSERT_GT(one_burst, 0u);
  ASSERT_GT(two_bursts, one_burst);

  Random::sseed(7);
  played->tick(499);
  EXPECT_EQ(played->get_particles().size(), 0u) << "fired before 500 ms";
  played->tick(701);  // elapsed 1200: two periods are due, one burst fires
  EXPECT_EQ(played->get_particles().size(), one_burst);
  played->tick(0);  // the mark is at 500 only: the next tick fires again, even an empty one
  EXPECT_EQ(played->get_particles().size(), two_bursts);
  played->tick(1);  // mark 1000, next due at 1500
  EXPECT_EQ(played->get_particles().size(), two_bursts);

  const auto& a = by_hand->get_particles().list();
  const auto& b = played->get_particles().list();
  auto pa = a.begin();
  auto pb = b.begin();
  for (; pa != a.end() && pb != b.end(); ++pa, ++pb) EXPECT_EQ(pa->position, pb->position);
  Playclock::reset();
}

// Ticks alone, no frame drawn, the probe looking one way: every particle still goes at the end of its
// life, so the store holds no more than its last 20 seconds of bursts.
TEST(GameRules, TicksAgeParticlesWhetherSeenOrNot) {
  Random::sseed(5);
  auto game = game_at(1);
  const Uint32 start = 100000;
  size_t most = 0;
  for (Uint32 t = 0; t <= 30000; t += 16) {
    Playclock::drive(start + t);
    Playclock::frame();
    game->tick(16);
    most = std::max(most, game->get_particles().size());
  }
  const Uint32 now = start + 30000;
  ASSERT_GT(most, 1000u);
  EXPECT_LT(game->get_particles().size(), most) << "some went";
  for (const Particle& p : game->get_particles().list())
    ASSERT_LE(now - p.birth, static_cast<Uint32>(p.lifetime)) << "kept past its life";
  Playclock::reset();
}

// Every particle sits on the skin of a solid leaf: grown by a hair it touches a wall.
TEST(GameRules, ParticlesLieOnSolidFaces) {
  for (int level = 1; level <= 6; ++level) {
    auto game = game_at(level);
    for (int i = 0; i < 600; ++i) game->addparticle();
    ASSERT_GT(game->get_particles().size(), 0u);
    for (const Particle& p : game->get_particles().list()) {
      const C3_tpl<float> world = p.position * 80.0f;
      EXPECT_TRUE(game->get_map().does_collide(world, 0.001f)) << "level " << level << " at " << world;
      EXPECT_GE(p.position.x, 0);
      EXPECT_LE(p.position.x, 1);
      EXPECT_GE(p.position.y, 0);
      EXPECT_LE(p.position.y, 1);
      EXPECT_GE(p.position.z, 0);
      EXPECT_LE(p.position.z, 1);
    }
  }
}

// Hand-made levels, played as the edited level (any level past the sixth loads "save").
class HandMadeLevel : public testing::Test {
 protected:
  void TearDown() override {
    gametest::use_shipped_levels();
    if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
  }
  std::unique_ptr<Game> play(const std::vector<unsigned char>& bytes) {
    char name[] = "/tmp/drennik_level_XXXXXX";
    EXPECT_NE(mkdtemp(name), nullptr);
    dir = name;
    std::ofstream(dir + "/save", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto sixth = game_at(6);
    Map::set_path(dir + "/");
    return std::make_unique<Game>(sixth.get(), DIFFI_NORMAL);
  }
  std::string dir;
};

TEST_F(HandMadeLevel, AnEmptyLevelGetsNoParticles) {
  // The root split into eight empty leaves.
  auto game = play({0x01, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03});
  ASSERT_EQ(game->get_level(), 7);
  for (int i = 0; i < 2000; ++i) game->addparticle();
  game->tick(5000);
  EXPECT_EQ(game->get_particles().size(), 0u);
  EXPECT_TRUE(game->isvalid(C3_tpl<float>(40, 40, 40)));
}

// One solid leaf at the origin corner: every attempt lands, on one of its six faces, spread evenly.
TEST_F(HandMadeLevel, EveryAttemptOnASingleSolidLeafLands) {
  auto game = play({0x01, 0x02, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03});
  EXPECT_FALSE(game->isvalid(C3_tpl<float>(20, 20, 20)));
  EXPECT_TRUE(game->isvalid(C3_tpl<float>(60, 60, 60)));
  game->tick(500);
  EXPECT_EQ(game->get_particles().size(), 150u) << "one burst, 150 attempts, none lost";
  for (int i = 0; i < 5850; ++i) game->addparticle();
  ASSERT_EQ(game->get_particles().size(), 6000u);
  int faces[6] = {0, 0, 0, 0, 0, 0};  // y = 0.5, y = 0, x = 0, x = 0.5, z = 0, z = 0.5
  double sum_u = 0;
  for (const Particle& p : game->get_particles().list()) {
    const C3_tpl<float> q = p.position;
    ASSERT_TRUE(q.x >= 0 && q.x <= 0.5f && q.y >= 0 && q.y <= 0.5f && q.z >= 0 && q.z <= 0.5f) << q;
    int on = -1;
    if (q.y == 0.5f) on = 0;
    if (q.y == 0) on = 1;
    if (q.x == 0) on = 2;
    if (q.x == 0.5f) on = 3;
    if (q.z == 0) on = 4;
    if (q.z == 0.5f) on = 5;
    ASSERT_NE(on, -1) << q << " is on no face";
    ++faces[on];
    sum_u += (on == 2 || on == 3) ? q.y : q.x;
  }
  for (int f = 0; f < 6; ++f) {
    EXPECT_GT(faces[f], 850) << "face " << f;
    EXPECT_LT(faces[f], 1150) << "face " << f;
  }
  // The point on a face is uniform: its first coordinate averages a quarter (half the edge of 0.5).
  EXPECT_NEAR(sum_u / 6000, 0.25, 0.01);
}

TEST(GameRules, AClickOnlyCountsAfterTheEndDelay) {
  FreeMouse free_mouse;
  struct Case {
    int level;
    bool lose;
    int after;
  };
  const Case cases[] = {
      {1, false, STATE_ADVANCE}, {5, false, STATE_ADVANCE}, {6, false, STATE_QUIT},
      {1, true, STATE_RESTART},  {6, true, STATE_RESTART},
  };
  for (const Case& c : cases) {
    auto game = game_at(c.level);
    if (c.lose) {
      game->tick(unmoved_time_out_ms());
    } else {
      game->get_player()->set_pos(C3_tpl<float>(40, 80.5f, 40));
      game->tick(16);
    }
    const int ended = c.lose ? STATE_LOST : STATE_CLEARED;
    ASSERT_EQ(game->get_state(), ended);
    EXPECT_TRUE(game->handle_event(click()));
    EXPECT_EQ(game->get_state(), ended) << "at once";
    game->tick(499);
    EXPECT_TRUE(game->handle_event(click()));
    EXPECT_EQ(game->get_state(), ended) << "at 499 ms";
    game->tick(1);
    EXPECT_TRUE(game->handle_event(click()));
    EXPECT_EQ(game->get_state(), c.after) << "level " << c.level;
    EXPECT_FALSE(game->inprogress());
    unlockmouse();
  }
}

TEST(GameRules, SkippingTheSixthLevelPlaysTheEditedOne) {
  auto game = game_at(6);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_l;
  EXPECT_TRUE(game->handle_event(key));
  ASSERT_EQ(game->get_state(), STATE_ADVANCE);
  Game seventh(game.get(), DIFFI_NORMAL);
  EXPECT_EQ(seventh.get_level(), 7);
  EXPECT_EQ(seventh.get_player()->get_pos(), C3_tpl<float>(0, 0.4f, 0));
  EXPECT_EQ(seventh.get_state(), STATE_PLAYING);
}

TEST(GameRules, InprogressByState) {
  // 1 playing, 2 cleared, 3 advance, 4 lost, 5 restart, 6 quit, each reached by real play.
  FreeMouse free_mouse;
  const bool expected[] = {true, true, false, true, false, false};
  for (int state = 1; state <= 6; ++state) {
    auto game = game_at(1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    switch (state) {
      case 2:
        game->get_player()->set_pos(C3_tpl<float>(-1, 40, 40));
        game->tick(1);
        break;
      case 3:
        key.key.keysym.sym = SDLK_l;
        game->handle_event(key);
        break;
      case 4:
        game->tick(unmoved_time_out_ms());
        break;
      case 5:
        game->tick(unmoved_time_out_ms());
        game->tick(500);
        game->handle_event(click());
        break;
      case 6:
        key.key.keysym.sym = SDLK_ESCAPE;
        game->handle_event(key);
        break;
      default:
        break;
    }
    ASSERT_EQ(game->get_state(), state);
    EXPECT_EQ(game->inprogress(), expected[state - 1]) << "state " << state;
  }
}

}  // namespace
}  // namespace drennik
