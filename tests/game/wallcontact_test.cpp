// wallcontact_test.cpp: what a push against a wall is charged, tick lengths and broken pushes.
#include <gtest/gtest.h>

#include <vector>

#include "game/wallcontact.h"

namespace drennik {
namespace {

// One stretch of ticks of the same length, touching the wall or not.
struct Stretch {
  unsigned tick_ms;
  unsigned ticks;
  bool touching;
};

struct PushCase {
  const char* name;
  std::vector<Stretch> stretches;
  unsigned charges;
};

// A push along a jagged wall: the probe touches it in every other 1 ms tick.
std::vector<Stretch> broken_push(unsigned ms) {
  std::vector<Stretch> stretches;
  for (unsigned t = 0; t < ms; t += 2) {
    stretches.push_back({1, 1, true});
    stretches.push_back({1, 1, false});
  }
  return stretches;
}

TEST(Wallcontact, ChargesOncePerSixtiethOfASecondOfPush) {
  const PushCase cases[] = {
      {"600 ms in 1 ms ticks", {{1, 600, true}}, 36},
      {"592 ms in 16 ms ticks", {{16, 37, true}}, 36},
      {"594 ms in 33 ms ticks", {{33, 18, true}}, 36},
      {"the first tick of a push pays at once", {{1, 1, true}}, 1},
      {"the 25th 16 ms tick begins no new sixtieth", {{16, 25, true}}, 24},
      {"no wall, no charge", {{16, 100, false}}, 0},
      {"ticks of no time pay nothing", {{0, 5, true}}, 0},
      {"a push broken every other tick pays as an unbroken one", broken_push(600), 36},
      {"two pushes far apart pay each at once", {{16, 1, true}, {16, 10, false}, {16, 1, true}}, 2},
      {"a push after a long walk pays at once", {{16, 100, false}, {33, 1, true}}, 2},
  };
  for (const PushCase& c : cases) {
    Wallcontact contact;
    unsigned charges = 0;
    for (const Stretch& s : c.stretches) {
      for (unsigned i = 0; i < s.ticks; ++i) charges += contact.tick(s.tick_ms, s.touching);
    }
    EXPECT_EQ(charges, c.charges) << c.name;
  }
}

// The ticks of 60 frames a second (16, 17, 17 ms) pay exactly one charge each, as every frame of
// contact always has.
TEST(Wallcontact, SixtyFramesASecondPayOneChargeAFrame) {
  const unsigned frame_ms[] = {16, 17, 17};
  Wallcontact contact;
  for (int frame = 0; frame < 600; ++frame) {
    ASSERT_EQ(contact.tick(frame_ms[frame % 3], true), 1u) << "frame " << frame;
  }
}

}  // namespace
}  // namespace drennik
