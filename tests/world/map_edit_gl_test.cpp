// map_edit_gl_test.cpp: the level editor: picking with the mouse, the selection's highlight, and
// toggling, splitting, merging and normalising around it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/tweak.h"
#include "support/gl_fixture.h"
#include "support/world_tree.h"
#include "support/world_view.h"
#include "world/block.h"
#include "world/level_source.h"
#include "world/map.h"
#include "world/walls.h"

using drennik::Block;
using drennik::Map;
using worldtest::black;
using worldtest::describe;
using worldtest::look;
using worldtest::seen;
using worldtest::sky;
using worldtest::white;

namespace {

// Clicks the pixel a world point is drawn at.
void click(Map& map, C3_tpl<float> world) {
  const C3_tpl<int> at = worldtest::on_screen(world);
  map.select(static_cast<unsigned>(at.x), static_cast<unsigned>(at.y));
}

// The front view every test starts from: from z = 200 down the -z axis onto x, y = 20.
void front_view() { look({20, 20, 200}, {20, 20, 0}); }

void redraw(Map& map) {
  front_view();
  map.debug_draw(false);
}

}  // namespace

TEST(WorldEdit, TuningIsTheEditorsOne) {
  ASSERT_EQ(Tweak::editmode_i(), 1);
  ASSERT_EQ(Tweak::draw_all_i(), 1);
}

TEST(WorldEdit, ClickingPicksTheLeafInFront) {
  // Children 0 (z 0..40) and 4 (z 40..80) lie one behind the other on the line x, y = 20.
  struct Case {
    const char* name;
    C3_tpl<float> eye;
    unsigned expected_child;
  } cases[] = {
      {"from +z, child 4 is in front and drawn last", {20, 20, 200}, 4},
      {"from -z, child 0 is in front and drawn first", {20, 20, -200}, 0},
  };
  for (const Case& c : cases) {
    Map map;
    map.get_root() = worldtest::tree("(SEEESEEE)");
    look(c.eye, {20, 20, 40});
    click(map, {20, 20, 40});
    EXPECT_EQ(map.get_selected().get_current(), map.get_root().get_child(c.expected_child)) << c.name;
    EXPECT_EQ(map.get_selected().get_level(), 1) << c.name;
  }
}

TEST(WorldEdit, SelectedLeafIsWhiteAndEmptyLeavesAreSmallCubes) {
  Map map;
  map.get_root() = worldtest::tree("(SEEESEEE)");
  // From up and to the right the small cube of the empty child 7 (41.6 to 45.6 on each axis) shows
  // with nothing in front of it.
  const auto side_view = [&map]() {
    look({60, 60, 200}, {43.6f, 43.6f, 43.6f});
    map.debug_draw(false);
  };
  const C3_tpl<int> slate(51, 76, 102);  // (0.2, 0.3, 0.4)
  side_view();
  EXPECT_EQ(seen({43.6f, 43.6f, 45.6f}), slate);
  EXPECT_EQ(seen({50, 50, 45.6f}), sky);
  redraw(map);
  EXPECT_EQ(seen({20, 20, 80}), black);  // nothing selected yet

  click(map, {20, 20, 80});
  ASSERT_EQ(map.get_selected().get_current(), map.get_root().get_child(4));
  redraw(map);
  EXPECT_EQ(seen({20, 20, 80}), white);
  side_view();
  EXPECT_EQ(seen({43.6f, 43.6f, 45.6f}), slate);

  // An empty leaf that is selected is a small white cube: 1.6 to 5.6 of child 4, from z 41.6 to 45.6.
  map.toggle_selected();
  EXPECT_EQ(describe(map.get_root()), "(SEEEEEEE)");
  redraw(map);
  EXPECT_EQ(seen({3.6f, 3.6f, 45.6f}), white);
  EXPECT_EQ(seen({20, 20, 40}), black);  // child 0 behind it shows again
}

TEST(WorldEdit, ClickOnNothingSelectsNoBlockAndTheOriginLeafTurnsWhite) {
  Map map;
  map.get_root() = worldtest::tree("(SSEEEEEE)");
  front_view();
  map.select(2, 2);  // the sky
  EXPECT_EQ(map.get_selected().get_current(), nullptr);
  EXPECT_EQ(map.get_selected().get_parent(), nullptr);
  redraw(map);
  EXPECT_EQ(seen({20, 20, 40}), white);  // child 0, at the origin corner
  EXPECT_EQ(seen({60, 20, 40}), black);
  map.toggle_selected();
  map.split_selected();
  map.merge_selected();
  EXPECT_EQ(describe(map.get_root()), "(SSEEEEEE)");
}

TEST(WorldEdit, ToggleOfASplitBlockChangesNothingVisible) {
  Map map;
  map.get_root() = worldtest::tree("(SSSSEEEE)");
  front_view();
  click(map, {60, 60, 40});  // child 3
  map.split_selected();
  EXPECT_EQ(describe(map.get_root()), "(SSS(SSSSSSSS)EEEE)");
  EXPECT_EQ(map.get_selected().get_current(), map.get_root().get_child(3));
  redraw(map);
  const auto before = worldtest::frame();
  map.toggle_selected();
  EXPECT_FALSE(map.get_root().get_child(3)->is_active());
  redraw(map);
  EXPECT_TRUE(worldtest::frame() == before);
}

TEST(WorldEdit, MergingALevelOneLeafChangesNothing) {
  Map map;
  map.get_root() = worldtest::tree("(SSSSEEEE)");
  front_view();
  click(map, {20, 20, 40});
  ASSERT_EQ(map.get_selected().get_level(), 1);
  map.merge_selected();
  EXPECT_EQ(describe(map.get_root()), "(SSSSEEEE)");
}

TEST(WorldEdit, MergeDropsTheSelectedBlockAndKeepsItsPlace) {
  Map map;
  map.get_root() = worldtest::tree("((SSSSSSSS)SSSEEEE)");
  front_view();
  click(map, {30, 30, 40});  // child 7 of child 0, level 2
  ASSERT_EQ(map.get_selected().get_level(), 2);
  const C3_tpl<std::int32_t> corner = map.get_selected().get_int_pos();
  map.merge_selected();
  EXPECT_EQ(describe(map.get_root()), "(SSSSEEEE)");
  EXPECT_EQ(map.get_selected().get_current(), nullptr);
  EXPECT_EQ(map.get_selected().get_parent(), nullptr);
  EXPECT_EQ(map.get_selected().get_int_pos(), corner);
  map.toggle_selected();  // refers to nothing now
  map.split_selected();
  map.merge_selected();
  EXPECT_EQ(describe(map.get_root()), "(SSSSEEEE)");
}

TEST(WorldEdit, CheckAfterEmptyingEightSiblingsGivesOneEmptyLeafAndANewList) {
  Map map;
  map.get_root() = worldtest::tree("((SSSSSSSS)EEEEEES)");
  // From -z child 0 is in front; child 7 lies off the line of sight.
  look({20, 20, -200}, {20, 20, 40});
  map.gen_dl();
  map.draw();
  EXPECT_EQ(seen({30, 30, 0}), black);
  // The four front ones first; once they are empty the same clicks reach the four behind them.
  for (unsigned i = 0; i < 8; ++i) {
    look({20, 20, -200}, {20, 20, 40});
    click(map, {i & 1 ? 30.0f : 10.0f, i & 2 ? 30.0f : 10.0f, 0});
    ASSERT_EQ(map.get_selected().get_current(), map.get_root().get_child(0)->get_child(i)) << i;
    map.toggle_selected();
  }
  EXPECT_EQ(describe(map.get_root()), "((EEEEEEEE)EEEEEES)");
  map.check();
  EXPECT_EQ(describe(map.get_root()), "(EEEEEEES)");
  EXPECT_NE(map.get_dl(), 0u);
  look({20, 20, -200}, {20, 20, 40});
  map.draw();
  EXPECT_EQ(seen({30, 30, 0}), sky);
  EXPECT_EQ(seen({60, 60, 40}), black);  // child 7, the one solid leaf left
}

TEST(WorldEdit, CheckThatCollapsesTheSelectionForgetsItsBlock) {
  Map map;
  map.get_root() = worldtest::tree("((SSSSSSSS)SSSEEEE)");
  front_view();
  click(map, {30, 30, 40});
  ASSERT_EQ(map.get_selected().get_level(), 2);
  map.check();
  EXPECT_EQ(describe(map.get_root()), "(SSSSEEEE)");
  EXPECT_EQ(map.get_selected().get_current(), nullptr);
  map.toggle_selected();
  EXPECT_EQ(describe(map.get_root()), "(SSSSEEEE)");
}

TEST(WorldEdit, CheckKeepsASelectionWhoseBlockStays) {
  Map map;
  map.get_root() = worldtest::tree("((SSSSSSSE)(SSSSSSSS)SSSEEE)");
  look({20, 20, -200}, {20, 20, 40});
  click(map, {10, 10, 0});  // child 0 of child 0, from the -z side
  ASSERT_EQ(map.get_selected().get_level(), 2);
  map.check();
  EXPECT_EQ(describe(map.get_root()), "((SSSSSSSE)SSSSEEE)");
  ASSERT_EQ(map.get_selected().get_current(), map.get_root().get_child(0)->get_child(0));
  EXPECT_EQ(map.get_selected().get_parent(), map.get_root().get_child(0));
  map.toggle_selected();
  EXPECT_EQ(describe(map.get_root()), "((ESSSSSSE)SSSSEEE)");
}

TEST(WorldEdit, LoadFindsTheSelectionInTheNewTree) {
  char pattern[] = "/tmp/world_edit_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = std::string(pattern) + "/";
  ASSERT_TRUE(worldtest::tree("((SSSSSSSS)SSSEEEE)").top_save(dir + "level_a"));
  ASSERT_TRUE(worldtest::tree("(SSSSEEEE)").top_save(dir + "level_b"));
  Map::set_path(dir);
  Map map;
  map.init("level_a");
  front_view();
  click(map, {30, 30, 40});
  ASSERT_EQ(map.get_selected().get_level(), 2);

  map.load("level_a");  // a new tree of the same shape: the same place is found in it
  ASSERT_NE(map.get_selected().get_current(), nullptr);
  EXPECT_EQ(map.get_selected().get_current(), map.get_root().get_child(0)->get_child(7));
  map.toggle_selected();
  EXPECT_EQ(describe(map.get_root()), "((SSSSSSSE)SSSEEEE)");

  map.load("level_b");  // nothing at that place and level any more
  EXPECT_EQ(map.get_selected().get_current(), nullptr);
  map.toggle_selected();
  EXPECT_EQ(describe(map.get_root()), "(SSSSEEEE)");
  Map::set_path("");
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(WorldEdit, SplitIsRefusedAtTheDeepestLevel) {
  // A chain of split blocks down the origin corner to a level-7 leaf of 0.625 units.
  std::string text = "S";
  for (int level = 0; level < 7; ++level) text = "(" + text + "SSSSSSS)";
  Map map;
  map.get_root() = worldtest::tree(text);
  look({0.3125f, 0.3125f, -5}, {0.3125f, 0.3125f, 0});
  click(map, {0.3125f, 0.3125f, 0});
  ASSERT_EQ(map.get_selected().get_level(), 7);
  map.split_selected();
  EXPECT_EQ(describe(map.get_root()), text);

  // One level up the split goes through.
  look({1.875f, 1.875f, -5}, {1.875f, 1.875f, 0});
  click(map, {1.875f, 1.875f, 0});
  ASSERT_EQ(map.get_selected().get_level(), 6);
  map.split_selected();
  EXPECT_TRUE(map.get_selected().get_current()->is_splitted());
}

// A level one split short of more walls than the game draws in time: the split that would pass the
// limit is taken back with a line, so no level made in the editor is one the game refuses.
TEST(WorldEdit, ASplitPastTheWallsDrawnInTimeIsTakenBack) {
  drennik::Voxels cells(7);
  // At the origin corner two cells each way, one level-6 leaf once the tree is made: 6 faces.
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) cells.set(x, y, z, true);
  // A chequerboard 16 cells along each edge: 12 288 faces.
  for (int z = 64; z < 80; ++z)
    for (int y = 64; y < 80; ++y)
      for (int x = 64; x < 80; ++x) cells.set(x, y, z, (x + y + z) % 2 == 0);
  // 616 lone cells, 6 faces each: 15 990 in all.
  for (int k = 0; k < 7; ++k)
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 11; ++i) cells.set(10 + 2 * i, 10 + 2 * j, 10 + 2 * k, true);
  Map map;
  std::string why;
  ASSERT_TRUE(drennik::build_tree(cells, map.get_root(), why)) << why;
  drennik::Walls walls;
  drennik::find_walls(map.get_root(), &walls);
  ASSERT_EQ(walls.faces.size(), 15990u);
  const std::string before = describe(map.get_root());
  look({0.625f, 0.625f, -5}, {0.625f, 0.625f, 0});
  click(map, {0.625f, 0.625f, 0});
  ASSERT_EQ(map.get_selected().get_level(), 6);
  testing::internal::CaptureStderr();
  map.split_selected();
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "drennik: not split: the level would have 16008 wall faces, more than the 16000 the game draws at 30 "
      "frames a second\n");
  EXPECT_EQ(describe(map.get_root()), before);
}
