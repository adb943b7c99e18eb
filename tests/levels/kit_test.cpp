// kit_test.cpp: the level kit against the game's own blocks: bytes, collisions, detector picks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/random.h"
#include "levelkit/compile.h"
#include "levelkit/figures.h"
#include "levelkit/inspect.h"
#include "levelkit/source.h"
#include "levelkit/wayout.h"
#include "support/source_dir.h"
#include "world/block.h"
#include "world/map.h"

namespace {

using testdir::source_dir;

std::string bytes_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string write_source(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
  return name;
}

struct Compiled {
  const char* text;
  std::string bytes;
};

TEST(LevelCompiler, WritesTheNormalisedTreeByteForByte) {
  const Compiled cases[] = {
      // A root of eight leaves, the last empty.
      {"depth 1\nsolid 0 0 0 2 2 2\nempty 1 1 1 2 2 2\n", "\x01\x02\x02\x02\x02\x02\x02\x02\x03"},
      // One empty cell in the corner: only the first octant stays split.
      {"depth 2\nsolid 0 0 0 4 4 4\nempty 0 0 0 1 1 1\n",
       "\x01\x01\x03\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02"},
      // Uniform octants collapse however deep the grid is.
      {"depth 6\nsolid 32 0 0 64 64 64\n", "\x01\x03\x02\x03\x02\x03\x02\x03\x02"},
  };
  for (const Compiled& c : cases) {
    std::string error;
    ASSERT_TRUE(levelkit::compile_source(write_source("tiny.lvl", c.text), "tiny", error)) << error;
    EXPECT_EQ(bytes_of("tiny"), c.bytes) << c.text;
  }
}

struct Refused {
  const char* text;
  const char* output;
  const char* error;
};

TEST(LevelCompiler, RefusesLevelsTheGameCouldNotPlay) {
  const Refused cases[] = {
      {"depth 3\n", "tiny", "bad.lvl: the whole cube is empty: the game would load it as eight solid blocks"},
      {"depth 3\nsolid 0 0 0 8 8 8\n", "tiny",
       "bad.lvl: the whole cube is solid: the game would load it as eight solid blocks"},
      {"depth 3\nsolid 0 0 0 1 1 1\nstart 10.1 5 5\n", "tiny",
       "bad.lvl: the start is inside a wall or closer than 0.12 to one"},
      {"depth 3\nsolid 0 0 0 1 1 1\n", "no/such/dir/tiny", "no/such/dir/tiny: cannot be written"},
      {"depth 9\n", "tiny", "bad.lvl:1: depth must be a whole number from 1 to 7"},
  };
  for (const Refused& c : cases) {
    std::string error;
    EXPECT_FALSE(levelkit::compile_source(write_source("bad.lvl", c.text), c.output, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_TRUE(levelkit::compile_source(
      write_source("good.lvl", "depth 3\nsolid 0 0 0 1 1 1\nstart 10.13 5 5\n"), "tiny", error))
      << error;
}

// The shipped levels and a chequered one: the kit's cell picture against the game's own tree.
std::vector<std::string> level_files() {
  std::vector<std::string> files;
  for (const char* name : {"level_easy1", "level_stair", "level_so", "save"})
    files.push_back(source_dir() + "data/" + name);
  std::string error;
  EXPECT_TRUE(levelkit::compile_source(
      write_source("chequer.lvl",
                   "depth 5\nlattice 4 4 4 28 28 28\nsolid 0 0 0 8 8 8\nempty 16 16 16 24 24 24\n"),
      "chequer", error));
  files.push_back("chequer");
  // A file nested ten deep, deeper than the game's tables: its one solid leaf sits in the corner.
  std::string deep(10, '\x01');
  deep += '\x02';
  for (int i = 0; i < 10; ++i) deep += std::string(7, '\x03');
  std::ofstream("deep", std::ios::binary) << deep;
  files.push_back("deep");
  return files;
}

// Loads each of those files as the game does and hands over the map and its cells.
template <typename Check>
void each_level(Check check) {
  for (const std::string& file : level_files()) {
    SCOPED_TRACE(file);
    drennik::Map map;
    ASSERT_TRUE(levelkit::load_level(map, file));
    check(file, map, levelkit::cells_of(map.get_root()));
  }
}

TEST(LevelKit, CellTestAnswersAsTheMapDoes) {
  each_level([](const std::string& file, drennik::Map& map, const levelkit::Voxels& cells) {
    std::srand(7);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
      // Points all over the cube and a little beyond it, margins from 0 to 0.6.
      const float spread = file == "deep" ? 3 : 84;  // the deep level has all its wall at the origin
      const C3_tpl<float> p(std::rand() % 84000 / 1000.0f * spread / 84 - 2,
                            std::rand() % 84000 / 1000.0f * spread / 84 - 2,
                            std::rand() % 84000 / 1000.0f * spread / 84 - 2);
      const float r = std::rand() % 600 / 1000.0f;
      const bool expected = map.does_collide(p, r);
      hits += expected;
      ASSERT_EQ(levelkit::collides(cells, p, r), expected) << p.x << ' ' << p.y << ' ' << p.z << " r " << r;
    }
    EXPECT_GT(hits, 0);
  });
}

TEST(LevelKit, TreeFromCellsAndCellsFromTreeAgree) {
  for (const char* name : {"level_easy2", "level_rooms", "level_atrium"}) {
    levelkit::Source source;
    std::string error;
    ASSERT_TRUE(levelkit::read_source(source_dir() + "levels/" + name + ".lvl", source, error)) << error;
    drennik::Block root;
    ASSERT_TRUE(levelkit::build_tree(source.voxels, root, error));
    EXPECT_TRUE(levelkit::cells_of(root).solid == source.voxels.solid) << name;
    long solid = 0;
    const auto counts = levelkit::leaf_counts(source.voxels, solid);
    long leaves = 0;
    for (long c : counts) leaves += c;
    EXPECT_EQ(static_cast<size_t>(leaves), root.count_leaves()) << name;
  }
}

TEST(LevelKit, SourceSamplerPicksWhatMapRandomPicks) {
  each_level([](const std::string&, drennik::Map& map, const levelkit::Voxels& cells) {
    const levelkit::Sampler from_cells = levelkit::cell_sampler(cells);
    const levelkit::Sampler from_map = levelkit::map_sampler(map);
    std::vector<levelkit::Pick> picks;
    drennik::Random::sseed(11);
    for (int i = 0; i < 3000; ++i) picks.push_back(from_map());
    drennik::Random::sseed(11);
    for (int i = 0; i < 3000; ++i) {
      const levelkit::Pick p = from_cells();
      ASSERT_EQ(p.solid, picks[i].solid) << i;
      ASSERT_EQ(p.size, picks[i].size) << i;
      ASSERT_EQ(p.corner, picks[i].corner) << i;
    }
  });
}

TEST(LevelKit, DetectorCountsFacesThatLookIntoTheOpen) {
  // One block of 10 units standing free: every particle shows, the way out passes right by it.
  // A second block touching it shares a face, and particles on that face are hidden.
  struct Case {
    const char* text;
    float visible;
  };
  const Case cases[] = {
      {"depth 3\nsolid 3 3 3 4 4 4\n", 1.0f},
      {"depth 3\nsolid 3 3 3 5 4 4\n", 5.0f / 6.0f},
      {"depth 3\nsolid 0 0 0 1 1 1\n", 0.5f},  // three of its faces are on the cube's skin
  };
  for (const Case& c : cases) {
    levelkit::Source source;
    std::string error;
    ASSERT_TRUE(levelkit::parse_source(c.text, "t", source, error));
    const std::vector<C3_tpl<float>> way = {{35, 45, 35}, {35, 85, 35}};
    const levelkit::Landing l =
        levelkit::simulate_detector(source.voxels, levelkit::cell_sampler(source.voxels), way, 60000, 3);
    EXPECT_EQ(l.landed, l.attempts) << c.text;
    EXPECT_NEAR(l.visible_share(), c.visible, 0.01) << c.text;
  }
}

TEST(LevelKit, NearShareCountsParticlesWithinTenUnits) {
  levelkit::Source source;
  std::string error;
  ASSERT_TRUE(levelkit::parse_source("depth 3\nsolid 3 3 3 4 4 4\n", "t", source, error));
  struct Case {
    std::vector<C3_tpl<float>> way;
    float near;
  };
  // The block spans 30..40; a path along x = 55 is 15 units from its nearest face.
  const Case cases[] = {
      {{{55, 0, 35}, {55, 80, 35}}, 0.0f},
      {{{35, 35, 35}, {35, 36, 35}}, 1.0f},
  };
  for (const Case& c : cases) {
    const levelkit::Landing l =
        levelkit::simulate_detector(source.voxels, levelkit::cell_sampler(source.voxels), c.way, 20000, 5);
    EXPECT_NEAR(l.near_share(), c.near, 1e-6);
  }
  // Seen from in front of its south face only that face's particles are in sight; from behind a
  // wall, none.
  const levelkit::Landing front = levelkit::simulate_detector(
      source.voxels, levelkit::cell_sampler(source.voxels), {{35, 35, 60}, {35, 35, 90}}, 60000, 5);
  EXPECT_NEAR(front.seen_share(), 1.0f / 6.0f, 0.01);
  levelkit::Source walled;
  ASSERT_TRUE(levelkit::parse_source("depth 3\nsolid 3 3 3 4 4 4\nsolid 2 2 5 6 6 6\n", "t", walled, error));
  const levelkit::Landing behind = levelkit::simulate_detector(
      walled.voxels, levelkit::cell_sampler(walled.voxels), {{35, 35, 60}, {35, 35, 90}}, 60000, 5);
  EXPECT_EQ(behind.landed, 60000);
  EXPECT_GT(behind.visible, 0);
  EXPECT_EQ(behind.seen, 0);
  EXPECT_FLOAT_EQ(levelkit::distance_to_path({40, 0, 0}, {{0, 0, 0}, {10, 0, 0}}), 30.0f);
  EXPECT_FLOAT_EQ(levelkit::distance_to_path({5, 4, 0}, {{0, 0, 0}, {10, 0, 0}}), 4.0f);
}

}  // namespace

namespace {

TEST(LevelInspector, SliceShowsWallsStartAndTheWayThrough) {
  levelkit::Source source;
  std::string error;
  // Depth 3, cells of 10 units: a room with a door in its east wall, the start level with the door.
  ASSERT_TRUE(levelkit::parse_source("depth 3\nshell 1 1 1 7 7 7\nempty 6 3 3 7 4 4\n", "t", source, error));
  const C3_tpl<float> start(25, 35, 35);
  const levelkit::WayOut way = levelkit::find_way_out(source.voxels, start);
  ASSERT_TRUE(way.found);
  EXPECT_EQ(levelkit::slice(source.voxels, 35, start, way),
            "slice at y 35 (cells 30 to 40), x to the right, z down\n"
            "........\n"
            ".######.\n"
            ".#....#.\n"
            ".#Sooooo\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            "........\n");
  // A layer the way does not cross shows its walls and the start's column.
  EXPECT_EQ(levelkit::slice(source.voxels, 15, start, way),
            "slice at y 15 (cells 10 to 20), x to the right, z down\n"
            "........\n.######.\n.######.\n.#S####.\n.######.\n.######.\n.######.\n........\n");
}

}  // namespace
