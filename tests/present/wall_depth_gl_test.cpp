// wall_depth_gl_test.cpp: boxes judged behind the walls from the depth read back, against what
// drawing them really shows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "present/wall_depth.h"
#include "support/gl_fixture.h"
#include "support/world_view.h"

namespace drennik {
namespace {

using worldtest::look;

// A wall facing the eye at z = -20, from x = -10 to 10 and y = -5 to 5, black; the sky round it.
void wall() {
  glColor3ub(0, 0, 0);
  glBegin(GL_QUADS);
  glVertex3f(-10, -5, -20);
  glVertex3f(10, -5, -20);
  glVertex3f(10, 5, -20);
  glVertex3f(-10, 5, -20);
  glEnd();
}

void solid(const Box3_tpl<float>& b) {
  glColor3ub(255, 255, 255);
  glBegin(GL_QUADS);
  const float x[2] = {b.min.x, b.max.x}, y[2] = {b.min.y, b.max.y}, z[2] = {b.min.z, b.max.z};
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side)
      for (int corner : {0, 1, 3, 2}) {
        int at[3];
        at[axis] = side;
        at[(axis + 1) % 3] = corner & 1;
        at[(axis + 2) % 3] = corner >> 1;
        glVertex3f(x[at[0]], y[at[1]], z[at[2]]);
      }
  glEnd();
}

Box3_tpl<float> around(C3_tpl<float> centre, float half) {
  return Box3_tpl<float>(centre - C3_tpl<float>(half, half, half), centre + C3_tpl<float>(half, half, half));
}

class WallDepth : public ::testing::Test {
 protected:
  void SetUp() override {
    look(C3_tpl<float>(0, 0, 0), C3_tpl<float>(0, 0, -1), 250);
    wall();
  }
  void TearDown() override { Walldepth::use_reads(true); }
};

TEST_F(WallDepth, BoxesWhollyBehindTheWallAreHiddenAndNoOthers) {
  struct Case {
    const char* name;
    Box3_tpl<float> box;
    bool hidden;
  };
  const Case cases[] = {
      {"behind the middle of the wall", around({0, 0, -30}, 0.5f), true},
      {"far behind, small", around({3, 2, -200}, 0.2f), true},
      {"in front of the wall", around({0, 0, -10}, 0.5f), false},
      {"touching the wall from behind", Box3_tpl<float>({-1, -1, -20.2f}, {1, 1, -19.99f}), false},
      {"behind, but reaching past the wall's edge", Box3_tpl<float>({18, -1, -40}, {24, 1, -39}), false},
      {"behind, beside the wall in the open", around({0, 20, -60}, 0.5f), false},
      // The wall's right edge falls on pixel 659, inside the tile of pixels 656 to 663: the box covers
      // only the tile's wall pixels, up to pixel 658.
      {"behind the wall's edge, in a tile the wall covers only in part",
       Box3_tpl<float>({19.25f, -0.25f, -40.25f}, {19.75f, 0.25f, -39.75f}), true},
      {"round the eye", around({0, 0, 0}, 1), false},
      {"behind the eye", around({0, 0, 10}, 1), false},
  };
  Walldepth depth;
  ASSERT_TRUE(depth.read());
  for (const Case& c : cases) EXPECT_EQ(depth.hidden(c.box), c.hidden) << c.name;
}

// Whatever a box is, if it is taken for hidden, drawing it changes no pixel: boxes of every size
// scattered in front of, across and behind the wall.
TEST_F(WallDepth, AHiddenBoxDrawnChangesNoPixel) {
  Walldepth depth;
  ASSERT_TRUE(depth.read());
  const std::vector<unsigned char> before = worldtest::frame();
  std::mt19937 random(23);
  std::uniform_real_distribution<float> across(-14, 14), along(-60, -12), size(0.05f, 3);
  int hidden = 0;
  for (int i = 0; i < 400; ++i) {
    const Box3_tpl<float> box = around({across(random), across(random) * 0.5f, along(random)}, size(random));
    if (!depth.hidden(box)) continue;
    ++hidden;
    solid(box);
  }
  EXPECT_GT(hidden, 50);
  EXPECT_TRUE(worldtest::frame() == before) << hidden << " boxes drawn";
  // The same boxes shown in front of the wall would be seen: the drawing itself works.
  solid(around({0, 0, -15}, 1));
  EXPECT_FALSE(worldtest::frame() == before);
}

TEST_F(WallDepth, AFailedReadHidesNothing) {
  Walldepth depth;
  ASSERT_TRUE(depth.read());
  ASSERT_TRUE(depth.hidden(around({0, 0, -30}, 0.5f)));
  Walldepth::use_reads(false);
  EXPECT_FALSE(depth.read());
  EXPECT_FALSE(depth.hidden(around({0, 0, -30}, 0.5f)));
}

}  // namespace
}  // namespace drennik
