// wayout_test.cpp: the way-out search on small cell levels: found or not, and flyable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "levelkit/figures.h"
#include "levelkit/source.h"
#include "levelkit/wayout.h"

namespace {

levelkit::Voxels cells_of(const std::string& text) {
  levelkit::Source source;
  std::string error;
  EXPECT_TRUE(levelkit::parse_source(text, "t", source, error)) << error;
  return source.voxels;
}

bool outside(C3_tpl<float> p) { return p.x < 0 || p.y < 0 || p.z < 0 || p.x > 80 || p.y > 80 || p.z > 80; }

// What a player needs of a way out: it starts at the start, ends outside, and every run is free
// and within the pitch the view allows.
void expect_flyable(const levelkit::Voxels& cells, const levelkit::WayOut& way, C3_tpl<float> start) {
  ASSERT_TRUE(way.found);
  ASSERT_GE(way.path.size(), 2u);
  EXPECT_EQ(way.path.front(), start);
  EXPECT_TRUE(outside(way.path.back()));
  for (size_t i = 1; i < way.path.size(); ++i) {
    EXPECT_TRUE(levelkit::segment_free(cells, way.path[i - 1], way.path[i])) << "run " << i;
    EXPECT_TRUE(levelkit::steerable(way.path[i] - way.path[i - 1])) << "run " << i;
    EXPECT_FALSE(outside(way.path[i - 1])) << "the path goes on after leaving the cube";
  }
  EXPECT_NEAR(way.length, levelkit::path_length(way.path), 1e-3);
  EXPECT_EQ(way.turns, levelkit::count_turns(way.path));
}

struct Case {
  const char* name;
  const char* text;
  C3_tpl<float> start;
  bool found;
  int min_turns;
  bool straight_out;
};

TEST(WayOut, SmallLevels) {
  const Case cases[] = {
      {"open cube", "depth 4\n", {40, 40, 40}, true, 0, true},
      {"closed room", "depth 4\nshell 4 4 4 12 12 12\n", {40, 40, 40}, false, 0, false},
      {"room with a door",
       "depth 4\nshell 4 4 4 12 12 12\nempty 11 7 7 12 9 9\n",
       {40, 40, 40},
       true,
       0,
       true},
      // The door is in the east wall's south end; a screen across the room, open only at its
      // west end, stands between it and the start in the north.
      {"door behind a screen",
       "depth 4\nshell 4 4 4 12 12 12\nempty 11 7 9 12 9 11\nsolid 6 5 7 11 11 8\n",
       {47.5f, 42.5f, 27.5f},
       true,
       2,
       false},
      // A tube north from the start, then east, then south out of its open end.
      {"bent tube",
       "depth 5\nsolid 6 12 2 10 16 20\nsolid 6 12 2 20 16 6\nsolid 16 12 2 20 16 32\n"
       "empty 7 13 3 9 15 19\nempty 7 13 3 19 15 5\nempty 17 13 3 19 15 32\n",
       {20, 35, 40},
       true,
       2,
       false},
      // The start sits right over its cell's centre, under the roof of a passage one cell wide, so
      // the way cannot begin by dropping onto that centre.
      {"pit under the start",
       "depth 4\nsolid 0 0 0 16 10 16\nempty 8 8 8 9 9 9\nempty 8 8 9 9 9 16\n",
       {42.5f, 44.8f, 42.5f},
       true,
       0,
       true},
      // A chimney two cells wide, closed but for its top: no flight straight up, so it zigzags.
      {"chimney", "depth 4\nshell 6 0 6 10 16 10\nempty 7 15 7 9 16 9\n", {40, 10, 40}, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const levelkit::Voxels cells = cells_of(c.text);
    const levelkit::WayOut way = levelkit::find_way_out(cells, c.start);
    EXPECT_EQ(way.found, c.found);
    EXPECT_EQ(levelkit::straight_line_out(cells, c.start, 4000), c.straight_out);
    if (!c.found) {
      EXPECT_TRUE(way.path.empty());
      continue;
    }
    expect_flyable(cells, way, c.start);
    EXPECT_GE(way.turns, c.min_turns);
  }
}

TEST(WayOut, StartInsideAWallHasNoWayOut) {
  const levelkit::Voxels cells = cells_of("depth 4\nsolid 7 7 7 9 9 9\n");
  for (C3_tpl<float> start :
       {C3_tpl<float>(40, 40, 40), C3_tpl<float>(34.9f, 40, 40), C3_tpl<float>(45.1f, 40, 40)}) {
    const levelkit::WayOut way = levelkit::find_way_out(cells, start);
    EXPECT_FALSE(way.found);
    EXPECT_TRUE(way.path.empty());
  }
  // 0.13 units off the wall the probe is free and flies off.
  EXPECT_TRUE(levelkit::find_way_out(cells, C3_tpl<float>(45.13f, 40, 40)).found);
}

TEST(WayOut, StartOnACellCentreMakesNoEmptyRun) {
  const levelkit::Voxels cells = cells_of("depth 4\nshell 4 4 4 12 12 12\nempty 11 7 7 12 9 9\n");
  const levelkit::WayOut way = levelkit::find_way_out(cells, C3_tpl<float>(37.5f, 37.5f, 37.5f));
  ASSERT_TRUE(way.found);
  for (size_t i = 1; i < way.path.size(); ++i) EXPECT_FALSE(way.path[i] == way.path[i - 1]) << i;
}

TEST(WayOut, StartOutsideTheCubeIsOutAlready) {
  const levelkit::WayOut way = levelkit::find_way_out(cells_of("depth 4\n"), C3_tpl<float>(80.5f, 3, 3));
  ASSERT_TRUE(way.found);
  ASSERT_EQ(way.path.size(), 1u);
  EXPECT_EQ(way.length, 0);
  EXPECT_EQ(way.turns, 0);
}

TEST(WayOut, ShortestWayTakesTheNearDoor) {
  // Two doors in the east wall of a room; the start is in front of the south one.
  const levelkit::Voxels cells =
      cells_of("depth 4\nshell 2 2 2 14 14 14\nempty 13 7 3 14 9 5\nempty 13 7 11 14 9 13\n");
  const C3_tpl<float> start(50, 40, 60);
  const levelkit::WayOut way = levelkit::find_way_out(cells, start);
  expect_flyable(cells, way, start);
  EXPECT_EQ(way.turns, 0);
  EXPECT_GT(way.path.back().z, 55);
  // Straight east: 20 units to the wall's far side, 10 more to the cube's edge, a little beyond.
  EXPECT_GT(way.length, 30);
  EXPECT_LT(way.length, 33);
}

struct Touch {
  C3_tpl<float> p;
  float r;
  bool collides;
};

TEST(WayOut, CellTestAgreesWithTheProbeBox) {
  // One solid cell from 40 to 45 on each axis.
  const levelkit::Voxels cells = cells_of("depth 4\nsolid 8 8 8 9 9 9\n");
  const Touch cases[] = {
      {{42, 42, 42}, 0.12f, true},
      {{45.12f, 42, 42}, 0.12f, true},
      {{45.13f, 42, 42}, 0.12f, false},
      {{39.875f, 42, 42}, 0.125f, true},
      {{39.87f, 42, 42}, 0.125f, false},
      {{39.875f, 39.875f, 39.875f}, 0.125f, true},
      {{45.125f, 45.125f, 45.125f}, 0.125f, true},
      {{45.126f, 45.125f, 45.125f}, 0.125f, false},
      {{200, 42, 42}, 0.12f, false},
      {{-1e30f, 42, 42}, 0.12f, false},
      {{NAN, 42, 42}, 0.12f, false},
      {{42, 42, 42}, 0, true},
      {{45, 45, 45}, 0, true},
      {{30, 30, 30}, 0.12f, false},
  };
  for (const Touch& c : cases)
    EXPECT_EQ(levelkit::collides(cells, c.p, c.r), c.collides)
        << c.p.x << ' ' << c.p.y << ' ' << c.p.z << " r " << c.r;
}

struct Turns {
  std::vector<C3_tpl<float>> path;
  int turns;
  float length;
};

TEST(WayOut, TurnsAndLengthOfPaths) {
  const Turns cases[] = {
      {{{0, 0, 0}}, 0, 0},
      {{{0, 0, 0}, {3, 4, 0}}, 0, 5},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, 2},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 2},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, 2, 3},
      {{{0, 0, 0}, {10, 0, 0}, {20, 0.1f, 0}}, 0, 20},  // bends of less than a degree are not turns
      {{{0, 0, 0}, {10, 0, 0}, {20, 0.5f, 0}}, 1, 20.0125f},
  };
  for (const Turns& c : cases) {
    EXPECT_EQ(levelkit::count_turns(c.path), c.turns);
    EXPECT_NEAR(levelkit::path_length(c.path), c.length, 1e-3);
  }
}

TEST(WayOut, SteerableRespectsThePitchRange) {
  const float climb = std::tan(70.0f * static_cast<float>(M_PI) / 180.0f);
  const float dive = std::tan(60.0f * static_cast<float>(M_PI) / 180.0f);
  EXPECT_TRUE(levelkit::steerable({1, 0, 0}));
  EXPECT_TRUE(levelkit::steerable({0, climb * 0.999f, 1}));
  EXPECT_FALSE(levelkit::steerable({0, climb * 1.01f, 1}));
  EXPECT_TRUE(levelkit::steerable({0, -dive * 0.999f, 1}));
  EXPECT_FALSE(levelkit::steerable({0, -dive * 1.01f, 1}));
  EXPECT_FALSE(levelkit::steerable({0, 1, 0}));
  EXPECT_FALSE(levelkit::steerable({0, -1, 0}));
}

}  // namespace
