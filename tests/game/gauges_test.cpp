// gauges_test.cpp: the countdown, health and interval values a level sees, without a window.
#include <gtest/gtest.h>

#include <climits>

#include "base/tweak.h"
#include "game/energy.h"
#include "game/interval.h"
#include "game/timeleft.h"

namespace drennik {
namespace {

// Drives the countdown, health and interval types with chosen tick counts and clock readings and
// compares the results with tables. Timeleft and Energy add up the time passed to tick, while
// Interval is asked with an absolute clock value and moves its own mark. Rows of the Timeleft and
// Energy tables each get a new object; the interval steps share one and must run in order.
TEST(Timeleft, PercentOfTheLevelCountdownAtItsBoundaries) {
  struct Case {
    unsigned elapsed;
    int percent;
    bool over;
  };
  const Case cases[] = {
      {0, 100, false},    {899, 100, false}, {900, 99, false},    {1799, 99, false}, {1800, 98, false},
      {45000, 50, false}, {89099, 2, false}, {89100, 1, false},   {89999, 1, false}, {90000, 0, true},
      {90001, 0, true},   {200000, 0, true}, {UINT_MAX, 0, true},
  };
  for (const Case& c : cases) {
    Timeleft t(static_cast<unsigned>(Tweak::timeleft_i()));
    EXPECT_EQ(t.tick(c.elapsed), c.over) << c.elapsed;
    EXPECT_EQ(t.percent(), c.percent) << c.elapsed;
    EXPECT_EQ(t.over(), c.over) << c.elapsed;
  }
}

TEST(Timeleft, TicksAddUpUntilOverAndResetStartsAgain) {
  Timeleft t(1000);
  EXPECT_FALSE(t.over());
  EXPECT_FALSE(t.tick(400));
  EXPECT_FALSE(t.tick(599));
  // The first two ticks add up to 999, one short of the total; reaching 1000 exactly already
  // counts as over.
  EXPECT_TRUE(t.tick(1));
  EXPECT_TRUE(t.tick(5000));
  // Elapsed time keeps growing past the total: 1000 and another 5000.
  EXPECT_EQ(t.get_elapsed(), 6000u);
  t.reset();
  EXPECT_FALSE(t.over());
  EXPECT_EQ(t.percent(), 100);
}

TEST(Timeleft, OddTotalsAndAnEmptyCountdown) {
  struct Case {
    unsigned total, elapsed;
    int percent;
  };
  // The share left is rounded up: with a total of 150, one tick leaves 149, or 99.3 percent, which
  // reads 100, and two leave 98.7, which reads 99. Totals below 100 rule out dividing the total by
  // 100 first, and a total of 0 must give 0 rather than a division by zero.
  const Case cases[] = {
      {0, 0, 0},    {0, 5, 0},     {50, 0, 100},  {50, 1, 98}, {50, 49, 2}, {50, 50, 0},    {150, 1, 100},
      {150, 2, 99}, {150, 149, 1}, {150, 150, 0}, {1, 0, 100}, {1, 1, 0},   {1000, 999, 1},
  };
  for (const Case& c : cases) {
    Timeleft t(c.total);
    t.tick(c.elapsed);
    EXPECT_EQ(t.percent(), c.percent) << c.total << " " << c.elapsed;
  }
  EXPECT_TRUE(Timeleft(0).over());
}

TEST(Energy, StartsFullWithItsFlashRunning) {
  Energy e(100, 0);
  EXPECT_EQ(e.get_current(), 100u);
  EXPECT_EQ(e.percent(), 100);
  EXPECT_FALSE(e.empty());
  EXPECT_TRUE(e.flashing());
  EXPECT_FALSE(e.tick(999));
  EXPECT_TRUE(e.flashing());
  // The return value of tick tells whether health is empty, not whether the flash ended, so it
  // stays false here while the flash stops at 1000.
  EXPECT_FALSE(e.tick(1));
  EXPECT_FALSE(e.flashing());
}

TEST(Energy, ChangesKeepHealthBetweenEmptyAndFull) {
  enum Op { REDUCE, GAIN, SET, CHANGE };
  struct Case {
    unsigned start;
    Op op;
    // Wide enough for both UINT_MAX and INT_MIN; each operation casts it to its own argument type.
    long long amount;
    unsigned after;
    bool flash_restarts;
  };
  // A reduce restarts the flash even when it takes nothing, a change does so just for negative
  // amounts, and gain and set leave it alone. The extreme amounts guard against wrapping: in
  // unsigned arithmetic 10 less UINT_MAX would be 11 and 50 plus UINT_MAX would be 49, where 0 and
  // 100 are wanted.
  const Case cases[] = {
      {100, REDUCE, 2, 98, true},        {100, REDUCE, 100, 0, true}, {100, REDUCE, 101, 0, true},
      {10, REDUCE, UINT_MAX, 0, true},   {100, REDUCE, 0, 100, true}, {0, REDUCE, 5, 0, true},
      {50, GAIN, 30, 80, false},         {50, GAIN, 51, 100, false},  {50, GAIN, UINT_MAX, 100, false},
      {50, SET, 20, 20, false},          {50, SET, 101, 100, false},  {50, SET, 0, 0, false},
      {50, CHANGE, 0, 50, false},        {50, CHANGE, 10, 60, false}, {50, CHANGE, 70, 100, false},
      {50, CHANGE, -10, 40, true},       {50, CHANGE, -70, 0, true},  {50, CHANGE, INT_MIN, 0, true},
      {50, CHANGE, INT_MAX, 100, false},
  };
  for (const Case& c : cases) {
    Energy e(100, 0);
    e.set_current(c.start);
    e.tick(1500);  // the starting flash is over
    ASSERT_FALSE(e.flashing());
    switch (c.op) {
      case REDUCE:
        e.reduce(static_cast<unsigned>(c.amount));
        break;
      case GAIN:
        e.gain(static_cast<unsigned>(c.amount));
        break;
      case SET:
        e.set_current(static_cast<unsigned>(c.amount));
        break;
      case CHANGE:
        e.change(static_cast<int>(c.amount));
        break;
    }
    EXPECT_EQ(e.get_current(), c.after) << c.start << " op " << c.op << " " << c.amount;
    EXPECT_EQ(e.empty(), c.after == 0) << c.start << " op " << c.op << " " << c.amount;
    EXPECT_EQ(e.flashing(), c.flash_restarts) << c.start << " op " << c.op << " " << c.amount;
  }
}

TEST(Energy, AFlashLastsOneSecondOfTicksFromTheLastLoss) {
  Energy e(100, 0);
  e.tick(2000);
  e.reduce(2);
  e.tick(600);
  e.reduce(2);  // a second bump starts the second over
  // This is 1599 ticks after the first loss but 999 after the second, so the flash must still run.
  EXPECT_FALSE(e.tick(999));
  EXPECT_TRUE(e.flashing());
  e.tick(1);
  EXPECT_FALSE(e.flashing());
  EXPECT_EQ(e.get_current(), 96u);
}

TEST(Energy, TickReportsEmptyAndResetRefills) {
  Energy e(100, 0);
  e.reduce(99);
  EXPECT_FALSE(e.tick(10));
  // One point is left and a bump costs two, so health stops at 0 instead of wrapping.
  e.reduce(Tweak::collisioncost_i());
  EXPECT_TRUE(e.tick(10));
  e.reset();
  EXPECT_EQ(e.get_current(), 100u);
  EXPECT_FALSE(e.tick(10));
}

TEST(Energy, PercentIsTheShareOfTheMaximum) {
  struct Case {
    unsigned maximum, current;
    int percent;
  };
  // Unlike the countdown this share is rounded down: 199 of 200 reads 99 and 1 of 200 reads 0, so
  // 0 percent does not prove that health is empty.
  const Case cases[] = {
      {100, 100, 100}, {100, 37, 37}, {100, 0, 0}, {200, 199, 99}, {200, 1, 0},
      {50, 25, 50},    {3, 1, 33},    {3, 2, 66},  {0, 0, 0},      {1, 1, 100},
  };
  for (const Case& c : cases) {
    Energy e(c.maximum, 0);
    e.set_current(c.current);
    EXPECT_EQ(e.percent(), c.percent) << c.maximum << " " << c.current;
  }
}

TEST(Interval, FiresOncePerPeriodAndCatchesUpOneCallAtATime) {
  struct Step {
    int now;
    bool fires;
    int mark;
  };
  // A firing moves the mark by one period, not to the current time. At 35 it goes from 10 to 20,
  // so 36 fires again for 30, and 37 has to wait for 40.
  const Step steps[] = {
      {0, false, 0}, {9, false, 0}, {10, true, 10}, {35, true, 20}, {36, true, 30}, {37, false, 30},
  };
  Interval interval(10);
  for (const Step& s : steps) {
    EXPECT_EQ(interval.check(s.now), s.fires) << "at " << s.now;
    EXPECT_EQ(interval.get_mark(), s.mark) << "at " << s.now;
  }
}

TEST(Interval, APeriodOfZeroOrLessNeverFires) {
  for (int period : {0, -1, INT_MIN}) {
    Interval interval(period);
    for (int now : {0, 1, 10, 1000, INT_MAX, -5}) EXPECT_FALSE(interval.check(now)) << period;
    EXPECT_EQ(interval.get_mark(), 0);
  }
}

TEST(Interval, TheDetectorRhythmOverASecondOfTicks) {
  Interval interval(Tweak::particle_interval_i());
  int fired = 0;
  // Steps of 16 pass 500 at 512 and end at 992, so the loop sees one firing.
  for (int now = 0; now <= 1000; now += 16) fired += interval.check(now);
  EXPECT_EQ(fired, 1000 / Tweak::particle_interval_i() - 1);  // 500 is passed, 1000 not reached
  EXPECT_TRUE(interval.check(1008));
}

TEST(Interval, AMarkNearTheTopOfTheClockDoesNotWrap) {
  Interval interval(INT_MAX);
  EXPECT_TRUE(interval.check(INT_MAX));
  // Adding a period to a mark of INT_MAX would overflow, so this call must answer false and not
  // fire on a wrapped mark.
  EXPECT_FALSE(interval.check(INT_MAX));  // the next mark lies past the clock's range
}

}  // namespace
}  // namespace drennik
