// colour_blend_test.cpp: a colour part of the way to another, truncated and limited as the fade needs.
#include <gtest/gtest.h>

#include "math/colour_blend.h"

using drennik::interpolate;

TEST(Interpolate, TruncatesEachComponentTowardZero) {
  struct Case {
    C3_tpl<int> a, b;
    int total, t;
    C3_tpl<int> expected;
  } cases[] = {
      {{255, 255, 255}, {0, 0, 0}, 100, 50, {128, 128, 128}},  // 255 - 127.5 -> 128
      {{0, 0, 0}, {255, 255, 255}, 100, 50, {127, 127, 127}},  // 0 + 127.5 -> 127
      {{1, 255, 255}, {0, 0, 0}, 0, 5000, {1, 255, 255}},      // total 0 keeps the start
      {{1, 255, 255}, {0, 0, 0}, 1000, 9000, {0, 0, 0}},       // beyond the total gives the end
      {{255, 145, 6}, {0, 0, 0}, 1000, 0, {255, 145, 6}},
      {{10, 20, 30}, {20, 40, 60}, 200, -50, {10, 20, 30}},  // negative share is limited to 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(interpolate(c.a, c.b, c.total, c.t), c.expected) << c.total << " " << c.t;
  }
  EXPECT_EQ(interpolate({255, 0, 9}, {0, 255, 0}, 0), (C3_tpl<int>{255, 0, 9}));
  EXPECT_EQ(interpolate({255, 0, 9}, {0, 255, 0}, 100), (C3_tpl<int>{0, 255, 0}));
}
