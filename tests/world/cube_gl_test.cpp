// cube_gl_test.cpp: the unit cube read back from real frames: face colours per corner, lit faces,
// lists.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/tweak.h"
#include "support/gl_fixture.h"
#include "world/cube.h"

namespace {

using drennik::Cube;

TEST(Cube, CornersDarkenByTenAndStopAtZero) {
  struct Case {
    C3_tpl<int> base;
    int corner;
    C3_tpl<int> expected;
  };
  const Case cases[] = {
      {{25, 25, 25}, 0, {25, 25, 25}}, {{25, 25, 25}, 1, {15, 15, 15}}, {{25, 25, 25}, 2, {5, 5, 5}},
      {{25, 25, 25}, 3, {0, 0, 0}},    {{255, 0, 31}, 3, {225, 0, 1}},  {{9, 200, 10}, 1, {0, 190, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cube::darken(c.base, c.corner), c.expected) << c.corner;
}

// Turns the cube so that face f looks at the viewer and fills the whole window.
void face_on(int face) {
  testgl::clear(0, 0, 0.5f);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-0.5, 0.5, -0.5, 0.5, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  switch (face) {
    case 0:
      glRotatef(90, 0, 1, 0);
      break;  // left, x = 0
    case 1:
      glRotatef(-90, 0, 1, 0);
      break;  // right, x = 1
    case 2:
      glRotatef(-90, 1, 0, 0);
      break;  // bottom, y = 0
    case 3:
      glRotatef(90, 1, 0, 0);
      break;  // top, y = 1
    case 4:
      glRotatef(180, 0, 1, 0);
      break;  // back, z = 0
    default:
      break;  // front, z = 1
  }
  glTranslatef(-0.5f, -0.5f, -0.5f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
}

// The window pixel nearest to a corner of the cube under the current matrices.
void corner_pixel(const C3_tpl<float>& v, int& x, int& y) {
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  gluProject(v.x, v.y, v.z, modelview, projection, viewport, &wx, &wy, &wz);
  x = wx < 1 ? 0 : testgl::width - 1;
  y = wy < 1 ? 0 : testgl::height - 1;
}

bool near(C3_tpl<int> a, C3_tpl<int> b) {
  return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2 && std::abs(a.z - b.z) <= 2;
}

// Both the list and immediate mode are checked, so the list is made here once.
void draw_colored_list() {
  Cube::gen_dl();
  Cube::draw_colored();
}

// Each face's base colour and its corners in drawing order: the first keeps the colour, each next is 10
// darker.
struct FaceCase {
  C3_tpl<int> base;
  C3_tpl<float> corners[4];
};
const FaceCase face_cases[6] = {
    {Tweak::cube_left_color(), {{0, 1, 1}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}}},
    {Tweak::cube_right_color(), {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}}},
    {Tweak::cube_bottom_color(), {{1, 0, 1}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}}},
    {Tweak::cube_top_color(), {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}},
    {Tweak::cube_back_color(), {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
    {Tweak::cube_front_color(), {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}}},
};

TEST(Cube, ColouredCubeShowsEachCornersColourInTheFrame) {
  glDisable(GL_LIGHTING);
  for (void (*draw)() : {Cube::draw_colored_immediate, draw_colored_list}) {
    for (int face = 0; face < 6; ++face) {
      face_on(face);
      draw();
      for (int corner = 0; corner < 4; ++corner) {
        int x = 0, y = 0;
        corner_pixel(face_cases[face].corners[corner], x, y);
        const C3_tpl<int> seen = testgl::pixel(x, y);
        const C3_tpl<int> expected = Cube::darken(face_cases[face].base, corner);
        EXPECT_TRUE(near(seen, expected))
            << "face " << face << " corner " << corner << ": " << seen.x << ' ' << seen.y << ' ' << seen.z
            << " for " << expected.x << ' ' << expected.y << ' ' << expected.z;
      }
    }
  }
  // The shipped front face (0, 198, 145): its first corner (1, 1, 1) at the window's top right.
  face_on(5);
  Cube::draw_colored();
  EXPECT_TRUE(near(testgl::pixel(testgl::width - 1, testgl::height - 1), C3_tpl<int>(0, 198, 145)));
  EXPECT_TRUE(near(testgl::pixel(0, 0), C3_tpl<int>(0, 178, 125)));
}

std::vector<unsigned char> frame() {
  std::vector<unsigned char> pixels(testgl::width * testgl::height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, testgl::width, testgl::height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

TEST(Cube, PlainCubeFacesAreLitFromOutsideAndTheListMatches) {
  // A white light from the viewer: a face whose normal points at the viewer is bright, one pointing
  // away would only get the ambient share.
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glDisable(GL_COLOR_MATERIAL);
  for (int face = 0; face < 6; ++face) {
    face_on(face);
    const GLfloat towards_viewer[4] = {0, 0, 1, 0};
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, towards_viewer);
    glPopMatrix();
    Cube::draw_immediate();
    const C3_tpl<int> lit = testgl::pixel(400, 300);
    EXPECT_GT(lit.x, 150) << "face " << face;
    EXPECT_EQ(lit.x, lit.y);
    const std::vector<unsigned char> immediate = frame();

    face_on(face);
    Cube::gen_dl();
    Cube::draw();
    EXPECT_TRUE(frame() == immediate) << "face " << face;
  }
  glDisable(GL_LIGHTING);
}

// With back faces culled the plain cube still shows each of its six faces from outside, with the very
// pixels drawn without culling; a face seen from behind (from inside the cube) is not drawn.
TEST(Cube, EveryFaceFacesOutwardsSoCullingKeepsWhatIsSeen) {
  void (*const faces[6])() = {Cube::left, Cube::right, Cube::bottom, Cube::top, Cube::back, Cube::front};
  const C3_tpl<int> black(0, 0, 0), clear_colour(0, 0, 128);
  glDisable(GL_LIGHTING);
  for (int face = 0; face < 6; ++face) {
    face_on(face);
    glColor3f(0, 0, 0);
    Cube::draw_immediate();
    const std::vector<unsigned char> unculled = frame();
    EXPECT_EQ(testgl::pixel(400, 300), black) << "face " << face;

    face_on(face);
    glEnable(GL_CULL_FACE);
    glColor3f(0, 0, 0);
    Cube::draw_immediate();
    EXPECT_TRUE(frame() == unculled) << "face " << face;

    face_on(face);
    glEnable(GL_CULL_FACE);
    faces[face]();
    EXPECT_EQ(testgl::pixel(400, 300), black) << "face " << face << " from outside";

    // The opposite face turned to the viewer: this face is the far one, seen from inside.
    face_on(face ^ 1);
    glEnable(GL_CULL_FACE);
    faces[face]();
    EXPECT_TRUE(near(testgl::pixel(400, 300), clear_colour)) << "face " << face << " from inside";
    glDisable(GL_CULL_FACE);
  }
}

TEST(Cube, ListsAreMadeOnceAndDrawInTheCurrentColour) {
  Cube::gen_dl();
  const std::uint32_t dl = Cube::dl, dlc = Cube::dlc;
  ASSERT_NE(dl, 0u);
  ASSERT_NE(dlc, 0u);
  EXPECT_NE(dl, dlc);
  EXPECT_TRUE(glIsList(dl));
  EXPECT_TRUE(glIsList(dlc));
  Cube::gen_dl();
  EXPECT_EQ(Cube::dl, dl);
  EXPECT_EQ(Cube::dlc, dlc);

  // In play the walls are the plain cube in black on the blue sky.
  glDisable(GL_LIGHTING);
  face_on(5);
  glColor3f(0, 0, 0);
  Cube::draw();
  EXPECT_EQ(testgl::pixel(400, 300), C3_tpl<int>(0, 0, 0));
  EXPECT_EQ(testgl::pixel(0, 0), C3_tpl<int>(0, 0, 0));
  // A quarter-size cube leaves the sky around it.
  face_on(5);
  glScalef(0.25f, 0.25f, 0.25f);
  glColor3f(1, 1, 1);
  Cube::draw();
  EXPECT_EQ(testgl::pixel(10, 10), C3_tpl<int>(255, 255, 255));
  EXPECT_EQ(testgl::pixel(250, 200), C3_tpl<int>(0, 0, 128));
}

}  // namespace
