// walls_test.cpp: which faces of the level go into the wall list: those a player can ever see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "support/world_tree.h"
#include "world/level_source.h"
#include "world/levels.h"
#include "world/walls.h"

namespace drennik {
namespace {

// Faces between two solid leaves never show; faces on open space or the outside always do, whatever
// size the leaves on either side have.
TEST(Walls, OnlyFacesOnOpenSpaceOrTheOutsideAreKept) {
  struct Case {
    const char* tree;
    std::size_t faces, seen, buried;
  } cases[] = {
      {"S", 6, 1, 0},
      {"E", 0, 0, 0},
      {"(SSSSSSSS)", 24, 8, 0},
      // One corner cut into eight: its innermost eighth touches nothing but rock.
      {"((SSSSSSSS)SSSSSSS)", 33, 14, 1},
      {"(SEEEEEES)", 12, 2, 0},
      // A cut corner beside an open one: four small faces look into the opening, two large ones too.
      {"(E(SSSSSSSS)SSSSSS)", 36, 14, 0},
      // A large leaf whose neighbour is cut and partly open keeps the whole face between them.
      {"(S(ESSSSSSS)SSSSSS)", 35, 13, 1},
  };
  for (const Case& c : cases) {
    Walls walls;
    find_walls(worldtest::tree(c.tree), &walls);
    EXPECT_EQ(walls.faces.size(), c.faces) << c.tree;
    EXPECT_EQ(walls.seen_leaves, c.seen) << c.tree;
    EXPECT_EQ(walls.buried_leaves, c.buried) << c.tree;
  }
}

// The most faces the game draws in time, and one row of the smallest cells more: the limit holds
// where it is said to, and every shipped level lies well within it.
TEST(Walls, ALevelOfMoreFacesThanAreDrawnInTimeIsSaid) {
  struct Case {
    int edge;  // of the chequerboard of level-7 leaves
    std::size_t faces;
  } const cases[] = {{16, 12288}, {18, 17496}, {20, 24000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    Voxels cells(7);
    for (int z = 0; z < c.edge; ++z)
      for (int y = 0; y < c.edge; ++y)
        for (int x = 0; x < c.edge; ++x) cells.set(x, y, z, (x + y + z) % 2 == 0);
    Block root;
    std::string why;
    ASSERT_TRUE(build_tree(cells, root, why)) << why;
    Walls walls;
    find_walls(root, &walls);
    ASSERT_EQ(walls.faces.size(), c.faces);
    const bool in_time = c.faces <= most_wall_faces;
    EXPECT_EQ(drawable_in_time(root, why), in_time);
    const std::string said =
        std::to_string(c.faces) + " wall faces, more than the 16000 the game draws at 30 frames a second";
    EXPECT_EQ(why, in_time ? "" : said);
  }
  const char* source = std::getenv("DRENNIK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  for (int number = 1; Levels::played(number); ++number) {
    SCOPED_TRACE(Levels::at(number).file);
    Block root;
    ASSERT_TRUE(root.top_load(std::string(source) + "/data/" + Levels::at(number).file));
    Walls walls;
    find_walls(root, &walls);
    EXPECT_LE(walls.faces.size(), most_wall_faces / 2);
  }
}

// Whether the grid cell at p is solid; outside the level nothing is.
bool solid_at(const Block& root, int x, int y, int z) {
  if (x < 0 || y < 0 || z < 0 || x >= wall_grid || y >= wall_grid || z >= wall_grid) return false;
  const Block* block = &root;
  int half = wall_grid / 2;
  while (block->is_splitted()) {
    block = block->get_child((x & half ? 1u : 0u) | (y & half ? 2u : 0u) | (z & half ? 4u : 0u));
    half /= 2;
  }
  return block->is_active();
}

using Face = std::tuple<int, int, int, int, int>;

// Every side of every solid leaf, kept when any grid cell across it is open: cell by cell.
void faces_by_cells(const Block& root, const Block& block, int x, int y, int z, int edge,
                    std::set<Face>* out) {
  if (block.is_splitted()) {
    const int half = edge / 2;
    for (unsigned i = 0; i < 8; ++i)
      faces_by_cells(root, *block.get_child(i), x + (i & 1u ? half : 0), y + (i & 2u ? half : 0),
                     z + (i & 4u ? half : 0), half, out);
    return;
  }
  if (!block.is_active()) return;
  for (int side = 0; side < 6; ++side) {
    const int axis = side / 2;
    const int across = (side & 1) ? edge : -1;
    bool open = false;
    for (int u = 0; u < edge && !open; ++u)
      for (int v = 0; v < edge && !open; ++v) {
        int p[3] = {x, y, z};
        p[axis] += across;
        p[(axis + 1) % 3] += u;
        p[(axis + 2) % 3] += v;
        open = !solid_at(root, p[0], p[1], p[2]);
      }
    if (open) out->insert(Face(x, y, z, edge, side));
  }
}

// On dense mazes the kept faces are exactly the sides of solid leaves with an open cell across, each once.
TEST(Walls, DenseMazeKeepsExactlyTheSidesWithOpenCellsAcross) {
  for (unsigned seed : {5u, 17u, 23u}) {
    unsigned state = seed;
    Block root;
    worldtest::grow(root, 0, 5, 70, 55, state);
    Walls walls;
    find_walls(root, &walls);
    std::set<Face> kept;
    for (const Wallface& f : walls.faces)
      kept.insert(Face(f.corner.x, f.corner.y, f.corner.z, f.size, f.side));
    EXPECT_EQ(kept.size(), walls.faces.size()) << "seed " << seed << ": a face kept twice";
    std::set<Face> expected;
    faces_by_cells(root, root, 0, 0, 0, wall_grid, &expected);
    ASSERT_GT(expected.size(), 100u);
    EXPECT_TRUE(kept == expected) << "seed " << seed << ": " << kept.size() << " kept, " << expected.size()
                                  << " with open cells across";
    EXPECT_GT(walls.buried_leaves, 0u) << "seed " << seed;
  }
}

}  // namespace
}  // namespace drennik
