// blind_test.cpp: the blind passages counted off a way out: dead ends count, niches and open ends do not.
#include <gtest/gtest.h>

#include <string>

#include "levelkit/blind.h"
#include "levelkit/source.h"
#include "levelkit/wayout.h"

namespace {

// Cells of 1.25 units. A corridor 8.75 units wide along x (world 10 to 80, y and z 37.5 to 47.5), open
// at its east end on the cube's face; the way out runs down its middle.
const std::string corridor =
    "depth 6\n"
    "shell 8 30 30 64 38 38\n"
    "empty 63 31 31 64 37 37\n";

levelkit::Voxels cells_of(const std::string& text) {
  levelkit::Source source;
  std::string error;
  EXPECT_TRUE(levelkit::parse_source(text, "t", source, error)) << error;
  return source.voxels;
}

TEST(BlindPassages, DeadEndsOffTheWayCountNichesAndOpenEndsDoNot) {
  const C3_tpl<float> start(15, 42.5f, 42.5f);
  levelkit::WayOut way;
  way.found = true;
  way.path = {start, {90, 42.5f, 42.5f}};
  struct Case {
    const char* what;
    std::string more;
    int blind;
  } cases[] = {
      {"a bare corridor", "", 0},
      {"a passage north, 20 units deep", "shell 30 30 14 38 38 31\nempty 31 31 15 37 37 31\n", 1},
      {"the same passage running on to the cube's face", "shell 30 30 0 38 38 31\nempty 31 31 0 37 37 31\n",
       0},
      {"a niche 5 units deep", "shell 30 30 25 38 38 31\nempty 31 31 26 37 37 31\n", 0},
      {"a passage north and one down",
       "shell 30 30 14 38 38 31\nempty 31 31 15 37 37 31\nshell 44 14 30 52 31 38\nempty 45 15 31 51 31 37\n",
       2},
      {"a closed room nobody can reach", "shell 20 2 2 30 12 12\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const levelkit::Voxels cells = cells_of(corridor + c.more);
    EXPECT_EQ(levelkit::count_blind_passages(cells, start, way), c.blind);
    // The search finds the same way down the corridor, and the count stays.
    const levelkit::WayOut found = levelkit::find_way_out(cells, start);
    ASSERT_TRUE(found.found);
    EXPECT_EQ(levelkit::count_blind_passages(cells, start, found), c.blind);
  }
}

TEST(BlindPassages, NoneWithoutAWayOutOrFromInsideAWall) {
  const levelkit::Voxels cells = cells_of(corridor + "shell 30 30 14 38 38 31\nempty 31 31 15 37 37 31\n");
  levelkit::WayOut none;
  EXPECT_EQ(levelkit::count_blind_passages(cells, {15, 42.5f, 42.5f}, none), 0);
  levelkit::WayOut way;
  way.found = true;
  way.path = {{10.5f, 42.5f, 42.5f}, {90, 42.5f, 42.5f}};
  EXPECT_EQ(levelkit::count_blind_passages(cells, {10.5f, 42.5f, 42.5f}, way), 0);  // in the west wall
}

}  // namespace
