// source_test.cpp: the level source language: what each command fills, and every complaint.
#include <gtest/gtest.h>

#include <string>

#include "levelkit/source.h"

namespace {

// One malformed source and the exact message it must give. The prefix is the name passed to the
// parser plus a line number, or the name alone when no single line is at fault, as with a missing
// depth.
struct Complaint {
  const char* text;
  const char* error;
};

TEST(LevelSource, BadSourcesAreRefusedWithTheLineAndTheReason) {
  // Blank and comment lines count towards the line number, so the second depth after two such
  // lines is reported at t:4. A number is read as far as it goes: 1.5 yields 1 and leaves '.5' to
  // complain about.
  const Complaint cases[] = {
      {"solid 0 0 0 1 1 1\n", "t:1: the first command must be depth"},
      {"depth 0\n", "t:1: depth must be a whole number from 1 to 7"},
      {"depth 8\n", "t:1: depth must be a whole number from 1 to 7"},
      {"depth two\n", "t:1: depth must be a whole number from 1 to 7"},
      {"depth 2\n\n# a comment\ndepth 2\n", "t:4: depth given twice"},
      {"depth 2\nsolid 0 0 0 5 1 1\n", "t:2: box outside the grid of 4 cells or empty"},
      {"depth 2\nsolid -1 0 0 1 1 1\n", "t:2: box outside the grid of 4 cells or empty"},
      {"depth 2\nempty 1 0 0 1 1 1\n", "t:2: box outside the grid of 4 cells or empty"},
      {"depth 2\nsolid 0 0 0 1 1\n", "t:2: needs six whole numbers x0 y0 z0 x1 y1 z1"},
      {"depth 2\nsolid 0 0 0 1 1 1.5\n", "t:2: unexpected '.5'"},
      {"depth 2\nfill 0 0 0 1 1 1\n", "t:2: unknown command 'fill'"},
      {"depth 2\nsolid 0 0 0 1 1 1 x\n", "t:2: unexpected 'x'"},
      {"depth 2\nshell 0 0 0 4 4 4 0\n", "t:2: shell thickness must be at least 1"},
      {"depth 2\nstart 1 2\n", "t:2: start needs three numbers x y z"},
      {"# only a comment\n", "t: no depth given"},
      {"", "t: no depth given"},
  };
  for (const Complaint& c : cases) {
    // Fresh for each case, so no depth or message carries over from the one before.
    levelkit::Source source;
    std::string error;
    EXPECT_FALSE(levelkit::parse_source(c.text, "t", source, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

struct Filling {
  const char* text;
  // Solid cells in the whole grid, which has 2^depth cells along each axis: 64 in all at depth 2.
  long solid;
};

TEST(LevelSource, CommandsFillAndCarveInOrder) {
  // Upper bounds are exclusive, so 0 to 4 fills all 64 cells and 1 to 3 carves 2*2*2 = 8, leaving
  // 56. Later commands overwrite earlier ones. Shell and lattice also clear cells: a lattice over
  // 8 solid ones keeps 4, hence 512 - 4.
  const Filling cases[] = {
      {"depth 2\n", 0},
      {"depth 2\nsolid 0 0 0 4 4 4\n", 64},
      {"depth 2\nsolid 0 0 0 4 4 4\nempty 1 1 1 3 3 3\n", 56},
      {"depth 2\nempty 1 1 1 3 3 3\nsolid 0 0 0 4 4 4\n", 64},
      {"depth 2\nshell 0 0 0 4 4 4\n", 56},
      {"depth 2\nshell 0 0 0 4 4 4 2\n", 64},
      {"depth 2\nsolid 0 0 0 4 4 4\nshell 0 0 0 4 4 4 1 # walls only\n", 56},
      {"depth 2\nlattice 0 0 0 4 4 4\n", 32},
      {"depth 3\nsolid 0 0 0 8 8 8\nlattice 0 0 0 2 2 2\n", 512 - 4},
      {"depth 1 # the coarsest grid\nsolid 1 1 1 2 2 2\n", 1},
  };
  for (const Filling& c : cases) {
    levelkit::Source source;
    std::string error;
    ASSERT_TRUE(levelkit::parse_source(c.text, "t", source, error)) << c.text << error;
    EXPECT_EQ(source.voxels.count_solid(), c.solid) << c.text;
  }
}

TEST(LevelSource, LatticeCellsAlternateAndStartIsKept) {
  levelkit::Source source;
  std::string error;
  ASSERT_TRUE(
      levelkit::parse_source("depth 2\nlattice 0 0 0 2 2 2\nstart 1.5 2 30.25\n", "t", source, error));
  // In this box the solid cells are those whose x + y + z is even.
  EXPECT_TRUE(source.voxels.at(0, 0, 0));
  EXPECT_FALSE(source.voxels.at(1, 0, 0));
  EXPECT_TRUE(source.voxels.at(1, 1, 0));
  EXPECT_FALSE(source.voxels.at(1, 1, 1));
  EXPECT_FALSE(source.voxels.at(2, 0, 0));  // outside the box
  EXPECT_EQ(source.voxels.n, 4);
  // The 80 unit cube split into 4 cells.
  EXPECT_FLOAT_EQ(source.voxels.cell(), 20.0f);
  EXPECT_TRUE(source.has_start);
  // The start is in world units, not cells, so 30.25 is valid on a grid of 4.
  EXPECT_EQ(source.start, C3_tpl<float>(1.5f, 2, 30.25f));
}

TEST(LevelSource, MissingFileIsNamed) {
  levelkit::Source source;
  std::string error;
  EXPECT_FALSE(levelkit::read_source("no/such/level.lvl", source, error));
  EXPECT_EQ(error, "no/such/level.lvl: cannot be read");
}

}  // namespace
