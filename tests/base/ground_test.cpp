// ground_test.cpp: run-time settings, random numbers and the tuning values whose digits matter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "base/config.h"
#include "base/random.h"
#include "base/tweak.h"

using drennik::Config;
using drennik::Random;

// The settings are static and outlive a test, so the first two checks hold only while nothing in
// the process has asked for another size, and the last call puts 800x600 back for whatever runs
// next.
TEST(Config, StartsAt800x600AndTracksTheAskedSize) {
  EXPECT_EQ(Config::dx(), 800u);
  EXPECT_EQ(Config::dy(), 600u);
  Config::resolution(1024, 768);
  EXPECT_EQ(Config::cx(), 512u);
  EXPECT_EQ(Config::cy(), 384u);
  // An odd width shows the rounding: half of 801 is 400.5 and must come back as 400, while a third
  // is exactly 267.
  Config::resolution(801, 600);
  EXPECT_EQ(Config::cx(), 400u);
  EXPECT_EQ(Config::tx(), 267u);
  Config::resolution(800, 600);
}

// Each flag is flipped twice, which proves the way back as well as the change and leaves the
// shared state as it was found.
TEST(Config, TogglesAlternate) {
  EXPECT_EQ(Config::mouse_reverse(), 1);
  Config::toggle_mouse_reverse();
  EXPECT_EQ(Config::mouse_reverse(), -1);
  Config::toggle_mouse_reverse();
  EXPECT_EQ(Config::mouse_reverse(), 1);
  EXPECT_FALSE(Config::capturing());
  Config::toggle_capture();
  EXPECT_TRUE(Config::capturing());
  Config::toggle_capture();
  EXPECT_FALSE(Config::capturing());
}

TEST(Random, SameSeedSameSequenceAndRanges) {
  Random::sseed(42);
  EXPECT_TRUE(drennik::seeded);
  unsigned first = Random::sget();
  Random::sseed(42);
  EXPECT_EQ(Random::sget(), first);
  for (int i = 0; i < 20000; ++i) {
    EXPECT_EQ(Random::sget(1), 0);
    float f = Random::sgetf();
    ASSERT_GE(f, 0.0f);
    // The upper bound is exclusive; a large integer scaled down in float arithmetic can round up
    // to exactly 1.0, which this would catch.
    ASSERT_LT(f, 1.0f);
    int face = Random::sget(6);
    ASSERT_GE(face, 0);
    ASSERT_LT(face, 6);
  }
}

TEST(Random, GetOfZeroOrOneDrawsNothing) {
  Random::sseed(7);
  unsigned expected = Random::sget();
  Random::sseed(7);
  // Had either call used up a number, the draw below would return a later one of the sequence
  // instead of the first.
  EXPECT_EQ(Random::instance()->get(0), 0u);
  EXPECT_EQ(Random::instance()->get(1), 0u);
  EXPECT_EQ(Random::sget(), expected);
}

// The recorded runs were made on glibc: the game's generator must give its rand() number for number,
// from any seed (0, and those past 2^31, included).
TEST(Random, DrawsGlibcRandSequence) {
#ifndef __GLIBC__
  GTEST_SKIP() << "the sequence to match is glibc's";
#else
  for (unsigned seed :
       {0u, 1u, 7u, 19004u, 1766640000u, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu}) {
    srand(seed);
    Random::sseed(seed);
    // Both generators advance one draw per round, so a single extra or missing draw on either side
    // would shift all later pairs.
    for (int i = 0; i < 5000; ++i)
      ASSERT_EQ(Random::sget(), static_cast<unsigned>(rand())) << "seed " << seed << " draw " << i;
  }
#endif
}

TEST(Random, SignFollowsTheCoin) {
  for (unsigned seed = 1; seed < 50; ++seed) {
    Random::sseed(seed);
    bool coin = Random::sboolean();
    // Seeding again makes the sign come from the same draw as the coin: true gives -1, false gives
    // 1.
    Random::sseed(seed);
    EXPECT_EQ(Random::ssign(), coin ? -1 : 1);
  }
}

TEST(Random, RandomizeKeepsTheSumAndMovesWithinBounds) {
  Random* r = Random::instance();
  // Lists of none or one have no partner to trade with and come back unchanged.
  EXPECT_TRUE(r->randomize({}).empty());
  EXPECT_EQ(r->randomize({9}), std::vector<int>{9});
  for (unsigned seed = 0; seed < 200; ++seed) {
    Random::sseed(seed);
    std::vector<int> pair = r->randomize({10, 0});
    // Between 1 and 5 must move across, so the results range from {9, 1} to {5, 5}.
    EXPECT_EQ(pair[0] + pair[1], 10);
    EXPECT_GE(pair[1], 1);
    EXPECT_LE(pair[1], 5);
    std::vector<int> v{7, 1, 0, 3, 3, 3, 8};
    std::vector<int> out = r->randomize(v);
    EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0), std::accumulate(v.begin(), v.end(), 0));
    EXPECT_EQ(out[6], 8);  // odd one out keeps its value
    EXPECT_EQ(out[1], 0);  // k below 2 moves exactly one
    EXPECT_EQ(out[4], 4);
  }
}

TEST(Tweak, ValuesWhoseDigitsMatter) {
  EXPECT_EQ(Tweak::particle_color_start_color().x, 1);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(Tweak::cube_back_color(), (C3_tpl<int>{254, 0, 0}));
  EXPECT_FLOAT_EQ(Tweak::rot_min_x_f(), -70.0f);
  EXPECT_FLOAT_EQ(Tweak::rot_max_x_f(), 60.0f);
  EXPECT_EQ(Tweak::debugdraw_i(), 1);
  EXPECT_EQ(Tweak::editmode_i(), 0);
  EXPECT_EQ(Tweak::draw_all_i(), 0);
  EXPECT_EQ(Tweak::timeleft_i(), 90000);
  EXPECT_FLOAT_EQ(Tweak::blockscale_f(), 80.0f);
}
