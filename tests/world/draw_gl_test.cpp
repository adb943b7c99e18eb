// draw_gl_test.cpp: the level drawn in play: black walls on the sky, culling counts, and edit keys
// that do nothing outside the editor.
#include <gtest/gtest.h>

#include <vector>

#include "support/gl_fixture.h"
#include "world/block.h"
#include "world/map.h"
#include "support/world_tree.h"
#include "support/world_view.h"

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

    // Inside: the walk shows its walls all round; the list culls them as back faces, which only a
    // camera inside the rock, where the probe never is, can see.
    look({40, 40, 40}, {10, 45, 70});
    draw(map, from_list);
    for (int x = 0; x < testgl::width; x += 100)
      for (int y = 0; y < testgl::height; y += 100)
        EXPECT_EQ(testgl::pixel(x, y), from_list ? sky : black) << x << " " << y;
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

// The list holds the level's seen faces whatever the view it was made in: made while looking away
// from everything, it still draws the level once turned to it, and it counts its leaves each replay.
TEST(WorldDraw, RecordedListDoesNotDependOnTheViewAndCountsEveryReplay) {
  struct Case {
    const char* tree;
    unsigned seen;
    unsigned buried;
  } cases[] = {
      {"(SSSSSSSS)", 8, 0},
      {"((SSSSSSSS)SSSSSSS)", 14, 1},
      {"(SEEEEEES)", 2, 0},
  };
  for (const Case& c : cases) {
    Map map;
    map.get_root() = worldtest::tree(c.tree);
    look({40, 40, 200}, {40, 40, 400});  // turned away from the whole level
    glEnable(GL_LIGHTING);
    map.gen_dl();
    EXPECT_NE(map.get_dl(), 0u);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << c.tree;  // recording does not run the list
    look({40, 40, 200}, {40, 40, 0});
    glEnable(GL_LIGHTING);
    for (int replay = 0; replay < 2; ++replay) {
      Frustum::instance()->stat_reset();
      map.draw();
      EXPECT_EQ(Frustum::instance()->drawn_count, c.seen) << c.tree;
      EXPECT_EQ(Frustum::instance()->notdrawn_count, c.buried) << c.tree;
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << c.tree;
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << c.tree;
    EXPECT_EQ(seen({60, 60, 80}), black) << c.tree;  // the near upper right cube is solid in all three
    map.del_dl();
    EXPECT_EQ(map.get_dl(), 0u);
  }
}

// The list and the walk draw the same pixels: inside a dense maze, and from outside it.
TEST(WorldDraw, RecordedListDrawsWhatTheWalkDraws) {
  unsigned seed = 11;
  Map map;
  worldtest::grow(map.get_root(), 0, 5, 70, 45, seed);
  map.gen_dl();
  struct View {
    C3_tpl<float> eye, target;
  } views[] = {{{130, 110, 150}, {40, 40, 40}}, {{41, 43, 37}, {10, 20, 70}}, {{-30, 20, -20}, {40, 40, 40}}};
  for (const View& view : views) {
    look(view.eye, view.target);
    map.debug_draw(false);
    const std::vector<unsigned char> walked = worldtest::frame();
    look(view.eye, view.target);
    map.draw();
    const std::vector<unsigned char> listed = worldtest::frame();
    int differing = 0;
    for (size_t i = 0; i < walked.size(); i += 3)
      if (walked[i] != listed[i] || walked[i + 1] != listed[i + 1] || walked[i + 2] != listed[i + 2]) ++differing;
    EXPECT_LE(differing, 10) << view.eye.x;
    EXPECT_NE(walked, std::vector<unsigned char>(walked.size(), 0)) << "something other than walls in view";
  }
}

// Any change to the tree makes the list again; a map without a list makes none.
TEST(WorldDraw, LoadingMakesTheListAgain) {
  Map::set_path(testgl::source_dir() + "/data/");
  Map map;
  map.init("level_easy1");
  look({40, 40, 200}, {40, 40, 0});
  map.gen_dl();
  Frustum::instance()->stat_reset();
  map.draw();
  const unsigned easy1 = Frustum::instance()->drawn_count;
  map.load("level_so");
  Frustum::instance()->stat_reset();
  map.draw();
  EXPECT_NE(Frustum::instance()->drawn_count, easy1);
  EXPECT_NE(Frustum::instance()->drawn_count, 0u);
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
