// playclock_test.cpp: the clock of play stands still while paused, holds one value a frame,
// and follows a recorded run when driven.
#include <gtest/gtest.h>

#include <SDL.h>

#include "base/playclock.h"
#include "present/particles.h"

namespace {

using drennik::Playclock;

class PlayclockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0); }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override { Playclock::reset(); }
  void TearDown() override { Playclock::reset(); }
};

TEST_F(PlayclockTest, PausedTimeNeverShows) {
  SDL_Delay(20);
  const Uint32 before = Playclock::now();
  Playclock::pause();
  EXPECT_TRUE(Playclock::paused());
  SDL_Delay(150);
  EXPECT_EQ(Playclock::now(), before) << "a paused clock stands still";
  Playclock::resume();
  EXPECT_FALSE(Playclock::paused());
  // Only the few milliseconds around the pause may have passed, not the 150 spent in it.
  EXPECT_LT(Playclock::now() - before, 100u);
  EXPECT_LT(Playclock::now() + 140, SDL_GetTicks());
}

TEST_F(PlayclockTest, AFrameHoldsOneValue) {
  const Uint32 first = Playclock::frame();
  SDL_Delay(30);
  EXPECT_EQ(Playclock::now(), first);
  const Uint32 second = Playclock::frame();
  EXPECT_GE(second - first, 30u);
  EXPECT_EQ(Playclock::now(), second);
}

TEST_F(PlayclockTest, DrivenFramesTakeTheGivenValues) {
  for (const Uint32 value : {5u, 7u, 7u, 123456u}) {
    Playclock::drive(value);
    EXPECT_EQ(Playclock::frame(), value);
    EXPECT_EQ(Playclock::now(), value);
  }
}

TEST_F(PlayclockTest, ParticlesAreBornAtTheFramesValue) {
  Playclock::drive(4242);
  Playclock::frame();
  drennik::Particles store;
  store.add(C3_tpl<float>(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(store.list().front().birth, 4242u);
}

}  // namespace
