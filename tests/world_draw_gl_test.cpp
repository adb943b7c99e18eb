// world_draw_gl_test.cpp: the level drawn in play: black walls on the sky, culling counts, and edit keys
// that do nothing outside the editor.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "world/block.h"
#include "world/map.h"
#include "world_tree.h"
#include "world_view.h"

using drennik::Block;
using drennik::Map;
using worldtest::black;
using worldtest::look;
using worldtest::seen;
using worldtest::sky;

namespace {

// Draws the map by walking it, or from its recorded list.
void draw(Map& map, bool from_list) {
  if (from_list) {
    map.del_dl();
    map.gen_dl();
    map.draw();
  } else {
    map.debug_draw(false);
  }
}

}  // namespace

TEST(WorldDraw, SingleLeafRootIsBlackWhereTheCubeIsFromOutsideAndInside) {
  for (bool from_list : {false, true}) {
    Map map;  // a new map's root is one solid leaf
    look({40, 40, 200}, {40, 40, 0});
    draw(map, from_list);
    // From 120 in front of its face the cube covers the middle 173 pixels each way.
    EXPECT_EQ(testgl::pixel(400, 300), black) << from_list;
    EXPECT_EQ(testgl::pixel(400 + 160, 300 + 160), black) << from_list;
    EXPECT_EQ(testgl::pixel(400 - 160, 300 - 160), black) << from_list;
    EXPECT_EQ(testgl::pixel(400 + 190, 300), sky) << from_list;
    EXPECT_EQ(testgl::pixel(400, 300 - 190), sky) << from_list;
    EXPECT_EQ(testgl::pixel(5, 5), sky) << from_list;

    look({40, 40, 40}, {10, 45, 70});  // inside: its walls all round
    draw(map, from_list);
    for (int x = 0; x < testgl::width; x += 100)
      for (int y = 0; y < testgl::height; y += 100) EXPECT_EQ(testgl::pixel(x, y), black) << x << " " << y;
  }
}

TEST(WorldDraw, EmptyLeavesAreNeitherDrawnNorCountedInPlay) {
  Map map;
  map.get_root() = worldtest::tree("(SEEEEEES)");
  look({40, 40, 200}, {40, 40, 0});
  Block::get_stat();
  map.debug_draw(false);
  EXPECT_EQ(Block::get_stat(), 2);
  EXPECT_EQ(Frustum::instance()->drawn_count, 2u);
  EXPECT_EQ(Frustum::instance()->notdrawn_count, 0u);
  EXPECT_EQ(seen({60, 60, 80}), black);  // the near corner cube
  EXPECT_EQ(seen({20, 60, 80}), sky);    // an empty one in front of nothing
}

TEST(WorldDraw, CullingCountsFollowTheMargins) {
  // The planes are not normalised: with this view the near plane's values run about twice the distance,
  // so the margins reach about 7.5 (the corner) and 40 (the eight points a cube's edge around it) units.
  struct Case {
    const char* name;
    C3_tpl<float> eye;
    C3_tpl<float> target;
    unsigned drawn;
    unsigned notdrawn;
  } cases[] = {
      {"facing it", {40, 40, 200}, {40, 40, 0}, 1, 0},
      {"turned away just past its face: the edge points pass", {40, 40, 85}, {40, 40, 400}, 1, 0},
      {"turned away 60 past its face", {40, 40, 140}, {40, 40, 400}, 0, 1},
      {"turned away 120 past its face", {40, 40, 200}, {40, 40, 400}, 0, 1},
  };
  for (const Case& c : cases) {
    Map map;
    look(c.eye, c.target);
    Block::get_stat();
    map.debug_draw(false);
    EXPECT_EQ(Frustum::instance()->drawn_count, c.drawn) << c.name;
    EXPECT_EQ(Frustum::instance()->notdrawn_count, c.notdrawn) << c.name;
    EXPECT_EQ(Block::get_stat(), static_cast<std::int32_t>(c.drawn)) << c.name;
  }
}

TEST(WorldDraw, CulledLeavesLeaveTheSky) {
  Map map;
  map.get_root() = worldtest::tree("(SSSSSSSS)");
  look({40, 40, 200}, {40, 40, 400});  // turned away from the whole level
  map.debug_draw(false);
  EXPECT_EQ(Frustum::instance()->drawn_count, 0u);
  EXPECT_EQ(Frustum::instance()->notdrawn_count, 8u);
  look({40, 40, 200}, {40, 40, 0});
  map.debug_draw(false);
  EXPECT_EQ(Frustum::instance()->drawn_count, 8u);
  EXPECT_EQ(testgl::pixel(400, 300), black);
}

TEST(WorldDraw, RecordedListLeavesLightingOffAndCountsAtRecording) {
  Map map;
  map.get_root() = worldtest::tree("(SSSSSSSS)");
  look({40, 40, 200}, {40, 40, 0});
  glEnable(GL_LIGHTING);
  map.gen_dl();
  EXPECT_NE(map.get_dl(), 0u);
  EXPECT_EQ(Block::get_stat(), 8);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));  // recording does not run the list
  map.draw();
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(Block::get_stat(), 0);  // replaying counts nothing
  EXPECT_EQ(testgl::pixel(400, 300), black);
  map.del_dl();
  EXPECT_EQ(map.get_dl(), 0u);
}

TEST(WorldDraw, EditKeysChangeNothingInPlay) {
  Map map;
  map.get_root() = worldtest::tree("((SSSSSSSS)SSSSSSS)");
  look({20, 20, 200}, {20, 20, 0});
  const C3_tpl<int> at = worldtest::on_screen({10, 10, 80});
  map.select(static_cast<unsigned>(at.x), static_cast<unsigned>(at.y));
  ASSERT_NE(map.get_selected().get_current(), nullptr);  // picking itself works in play too
  const std::string before = worldtest::describe(map.get_root());
  map.toggle_selected();
  map.split_selected();
  map.merge_selected();
  map.check();
  EXPECT_EQ(worldtest::describe(map.get_root()), before);
  EXPECT_EQ(map.get_dl(), 0u);  // check made no list either
}
