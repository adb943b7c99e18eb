// levels_test.cpp: the shipped levels are what their sources make, and they play as promised.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/position.h"
#include "levelkit/compile.h"
#include "levelkit/inspect.h"
#include "levelkit/levels.h"
#include "levelkit/wayout.h"
#include "support/source_dir.h"
#include "world/map.h"

namespace {

using testdir::source_dir;

std::vector<char> bytes_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShippedLevels, FilesAreWhatTheSourcesCompileTo) {
  for (const drennik::Level& level : levelkit::shipped_levels()) {
    SCOPED_TRACE(level.file);
    const std::string out = std::string("compiled_") + level.file;
    std::string error;
    ASSERT_TRUE(levelkit::compile_source(source_dir() + "levels/" + level.file + ".lvl", out, error))
        << error;
    const std::vector<char> shipped = bytes_of(source_dir() + "data/" + level.file);
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(bytes_of(out) == shipped) << "data/" << level.file << " is stale: run levelc";
    // A split root, so the game loads the tree as it is, and below the size limit.
    EXPECT_EQ(shipped[0], '\x01');
    EXPECT_LT(shipped.size(), 200u * 1024u);
  }
}

// Figures of all six levels, measured once for the tests below.
struct Measured {
  std::string file;
  levelkit::Figures figures;
};

const std::vector<Measured>& measured() {
  static const std::vector<Measured> all = [] {
    std::vector<Measured> out;
    const auto& table = levelkit::shipped_levels();
    for (size_t i = 0; i + 1 < table.size(); ++i) {
      drennik::Map map;
      EXPECT_TRUE(levelkit::load_level(map, source_dir() + "data/" + table[i].file));
      out.push_back({table[i].file, levelkit::measure(map, table[i].start)});
    }
    return out;
  }();
  return all;
}

TEST(ShippedLevels, EveryLevelCanBeWonAndMustBeSearched) {
  ASSERT_EQ(measured().size(), 6u);
  for (size_t i = 0; i < measured().size(); ++i) {
    const Measured& m = measured()[i];
    SCOPED_TRACE(m.file);
    const levelkit::Figures& f = m.figures;
    EXPECT_TRUE(f.start_free);
    ASSERT_TRUE(f.way.found);
    EXPECT_LE(f.seconds, 30.0f);
    EXPECT_GE(f.way.turns, i < 3 ? 2 : 5);
    EXPECT_FALSE(f.straight_out);
  }
}

TEST(ShippedLevels, ParticlesShowTheWalls) {
  for (const Measured& m : measured()) {
    SCOPED_TRACE(m.file);
    EXPECT_EQ(m.figures.landing.attempts, 100000);
    EXPECT_GE(m.figures.landing.visible_share(), 0.30f);
    EXPECT_GE(m.figures.landing.near_share(), 0.15f);
  }
}

// What the player sees: sparks on the walls round the start in the best of the six axis directions,
// in the first frame, looking north as every level begins, and along the way out enough of them in
// most views to steer by. (The first level's room shows its north wall 7.5 units ahead: 29 here,
// twice that in the real game, and its door lies east, where the best view looks.)
TEST(ShippedLevels, SparksInViewFromTheStartAndAllAlongTheWayOut) {
  for (size_t i = 0; i < measured().size(); ++i) {
    const Measured& m = measured()[i];
    SCOPED_TRACE(m.file);
    const levelkit::SparkFigures& s = m.figures.sparks;
    EXPECT_GE(s.start, 60.0f);
    EXPECT_GE(s.north, i == 0 ? 25.0f : 30.0f);
    EXPECT_GE(s.median, 30.0f);
    // A way sampled every 2 units over more than 40 units, at most one point in four dark.
    ASSERT_GE(s.counted, 8);
    EXPECT_LE(4 * s.dark, s.counted) << s.dark << " dark of " << s.counted;
  }
}

// Blind passages grow with the levels: none on the first two, the most on the last.
TEST(ShippedLevels, LastLevelHasTheMostBlindPassages) {
  const auto& all = measured();
  EXPECT_EQ(all[0].figures.blind, 0);
  EXPECT_EQ(all[1].figures.blind, 0);
  for (size_t i = 2; i < all.size(); ++i) EXPECT_GE(all[i].figures.blind, 1) << all[i].file;
  for (size_t i = 0; i + 1 < all.size(); ++i)
    EXPECT_LT(all[i].figures.blind, all.back().figures.blind) << all[i].file;
}

TEST(ShippedLevels, FirstIsQuickestLastIsLongestOrMostWinding) {
  const auto& all = measured();
  bool longest = true, most_winding = true;
  for (size_t i = 1; i < all.size(); ++i)
    EXPECT_LT(all[0].figures.seconds, all[i].figures.seconds) << all[i].file;
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    longest = longest && all.back().figures.way.length > all[i].figures.way.length;
    most_winding = most_winding && all.back().figures.way.turns > all[i].figures.way.turns;
  }
  EXPECT_TRUE(longest || most_winding);
}

// Each level asks more than the one before it: a longer way out and no fewer blind passages.
TEST(ShippedLevels, EachLevelIsLongerWithNoFewerBlindPassagesThanTheOneBefore) {
  const auto& all = measured();
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_GT(all[i].figures.way.length, all[i - 1].figures.way.length) << all[i].file;
    EXPECT_GE(all[i].figures.blind, all[i - 1].figures.blind) << all[i].file;
  }
}

// Blue means out: every level's last opening lies in a face of the cube, so the view turns all blue
// only as the probe leaves, and no blind passage shows the empty cube beside the maze.
TEST(ShippedLevels, TheWholeViewTurnsBlueOnlyAsTheProbeLeaves) {
  ASSERT_EQ(measured().size(), 6u);
  for (const Measured& m : measured()) {
    SCOPED_TRACE(m.file);
    EXPECT_LE(m.figures.blue_stretch, 2.0f);
    EXPECT_EQ(m.figures.blind_seeing_out, 0);
  }
}

// Room to move from the first frame: a step back or aside from the start meets no wall. The box
// 1.5 units out from the start on every side, as the probe's collision test sees it, holds no wall.
TEST(ShippedLevels, EveryStartIsAtLeastOneAndAHalfUnitsFromEveryWall) {
  const auto& table = levelkit::shipped_levels();
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    SCOPED_TRACE(table[i].file);
    drennik::Map map;
    ASSERT_TRUE(levelkit::load_level(map, source_dir() + "data/" + table[i].file));
    float clear = 0;  // the nearest wall, to a hundredth, for the message
    while (clear < 1.5f && !map.does_collide(table[i].start, clear + 0.01f)) clear += 0.01f;
    EXPECT_FALSE(map.does_collide(table[i].start, 1.5f)) << "the nearest wall is " << clear << " units away";
  }
}

// The second level's tube runs round its start: as much room on either side and above as below.
TEST(ShippedLevels, SecondLevelStartsInTheMiddleOfItsTube) {
  const auto& table = levelkit::shipped_levels();
  drennik::Map map;
  ASSERT_TRUE(levelkit::load_level(map, source_dir() + "data/" + table[1].file));
  const C3_tpl<float> start = table[1].start;
  // Free room from the start to the wall along each direction, as the probe's collision test sees it.
  auto room = [&](C3_tpl<float> d) {
    float s = 0;
    while (s < 20 && !map.does_collide(start + d * (s + 0.01f), levelkit::probe_margin)) s += 0.01f;
    return s;
  };
  const float east = room({1, 0, 0}), west = room({-1, 0, 0}), up = room({0, 1, 0}), down = room({0, -1, 0});
  EXPECT_GT(down, 1.5f);
  EXPECT_NEAR(east, west, 0.625f);
  EXPECT_NEAR(up, down, 0.625f);
}

// Loads each of the six levels as the game does and hands over the map and its way out.
template <typename Check>
void each_way_out(Check check) {
  const auto& table = levelkit::shipped_levels();
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    SCOPED_TRACE(table[i].file);
    drennik::Map map;
    ASSERT_TRUE(levelkit::load_level(map, source_dir() + "data/" + table[i].file));
    const levelkit::WayOut way = levelkit::find_way_out(map, table[i].start);
    ASSERT_TRUE(way.found);
    EXPECT_EQ(way.path.front(), table[i].start);
    check(map, way);
  }
}

TEST(ShippedLevels, WayOutIsClearForTheGamesOwnTest) {
  each_way_out([](const drennik::Map& map, const levelkit::WayOut& way) {
    const C3_tpl<float> end = way.path.back();
    EXPECT_TRUE(end.x < 0 || end.y < 0 || end.z < 0 || end.x > 80 || end.y > 80 || end.z > 80);
    // Fly every run in steps of 0.01 units, each step tested as the game tests a move.
    for (size_t k = 1; k < way.path.size(); ++k) {
      const C3_tpl<float> a = way.path[k - 1], d = way.path[k] - a;
      EXPECT_TRUE(levelkit::steerable(d));
      const int steps = static_cast<int>(levelkit::path_length({a, way.path[k]}) / 0.01f) + 1;
      for (int s = 0; s <= steps; ++s)
        ASSERT_FALSE(map.does_collide(a + d * (static_cast<float>(s) / steps), levelkit::probe_margin))
            << "run " << k << " step " << s;
    }
  });
}

// Flies the way out as a player holding the forward key would: aim at the next corner through the
// view angles, then steps of 16 ms at 0.03 units per ms, each step's end tested as the game tests a
// move, and a shorter last step onto the corner.
TEST(ShippedLevels, ProbeFliesTheWayOutFrameByFrame) {
  each_way_out([](const drennik::Map& map, const levelkit::WayOut& way) {
    Position probe;
    probe.set_position(way.path.front());
    int bumps = 0;
    for (size_t k = 1; k < way.path.size(); ++k) {
      for (int frame = 0; frame < 10000; ++frame) {
        const C3_tpl<float> to = way.path[k] - probe.get_position();
        const float left = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
        if (left < 1e-3f) break;
        const float yaw = std::atan2(to.x, -to.z) * 180.0f / static_cast<float>(M_PI);
        const float pitch =
            -std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * 180.0f / static_cast<float>(M_PI);
        probe.set_rotation(C3_tpl<float>(pitch, yaw, 0));
        probe.cap_rot();
        EXPECT_EQ(probe.get_rotation().x, pitch) << "the view cannot point along run " << k;
        const float ms = std::fmin(16.0f, left / levelkit::probe_speed);
        probe.set_movement(C3_tpl<float>(0, 0, 0));
        probe.move_forward(ms / 10.0f);  // 0.3 units per unit of amount: 0.03 per ms
        if (map.does_collide(probe.nextpos(), levelkit::probe_margin)) {
          ++bumps;
          break;
        }
        probe.set_position(probe.nextpos());
      }
    }
    EXPECT_EQ(bumps, 0);
    const C3_tpl<float> end = probe.get_position();
    EXPECT_TRUE(end.x < 0 || end.y < 0 || end.z < 0 || end.x > 80 || end.y > 80 || end.z > 80);
  });
}

TEST(ShippedLevels, SandboxStartsInAnOpenCorner) {
  drennik::Map map;
  ASSERT_TRUE(levelkit::load_level(map, source_dir() + "data/save"));
  EXPECT_FALSE(map.does_collide(C3_tpl<float>(0, 0.4f, 0), levelkit::probe_margin));
  EXPECT_TRUE(levelkit::find_way_out(map, C3_tpl<float>(0, 0.4f, 0)).found);
  // Something to look at: solid leaves the detector can find.
  const levelkit::Figures f = levelkit::measure(map, C3_tpl<float>(0, 0.4f, 0), 1000);
  EXPECT_GT(f.solid_leaves, 0);
  EXPECT_GT(f.landing.landed, 900);
}

}  // namespace
