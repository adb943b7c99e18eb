// frustum_gl_test.cpp: clipping planes pulled from real OpenGL matrices, the point test and the
// counts.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <sstream>

#include "support/gl_fixture.h"
#include "math/matrix4_tpl.h"
#include "world/frustum.h"

namespace {

constexpr float aspect = 800.0f / 600.0f;

// A 90 degree view from (5, 3, 2) turned to look along +x: eye right is world +z, eye up is world +y.
void camera() {
  testgl::clear(0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(90, aspect, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  glRotatef(90, 0, 1, 0);
  glTranslatef(-5, -3, -2);
}

// A point given in the camera's own frame (x right, y up, -z ahead) in world coordinates.
C3_tpl<float> seen_at(float right, float up, float back) { return {5 - back, 3 + up, 2 + right}; }

float value(const C4_tpl<float>& plane, C3_tpl<float> p) {
  return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w;
}

struct PointCase {
  const char* what;
  C3_tpl<float> eye;  // right, up, back
  float margin;
  bool passes;
  int outside_of;  // the one plane it lies behind, -1 for none, -2 for several
};

// At 10 units ahead the side planes are at 10 * aspect across and 10 up; near at 1, far at 100.
const PointCase point_cases[] = {
    {"ahead", {0, 0, -10}, 0, true, -1},
    {"just inside right", {13.2f, 0, -10}, 0, true, -1},
    {"just outside right", {13.5f, 0, -10}, 0, false, C::RIGHT},
    {"outside right within margin", {13.5f, 0, -10}, 0.2f, true, C::RIGHT},
    {"outside right beyond margin", {13.5f, 0, -10}, 0.1f, false, C::RIGHT},
    {"just inside left", {-13.2f, 0, -10}, 0, true, -1},
    {"just outside left", {-13.5f, 0, -10}, 0, false, C::LEFT},
    {"just inside bottom", {0, -9.9f, -10}, 0, true, -1},
    {"just outside bottom", {0, -10.1f, -10}, 0, false, C::BOTTOM},
    {"outside bottom within margin", {0, -10.1f, -10}, 0.15f, true, C::BOTTOM},
    {"just inside top", {0, 9.9f, -10}, 0, true, -1},
    {"just outside top", {0, 10.1f, -10}, 0, false, C::TOP},
    {"just inside far", {0, 0, -99}, 0, true, -1},
    {"just outside far", {0, 0, -101}, 0, false, C::BACK},
    {"outside far within margin", {0, 0, -101}, 0.03f, true, C::BACK},
    {"just inside near", {0, 0, -1.05f}, 0, true, -1},
    {"just outside near", {0, 0, -0.95f}, 0, false, C::FRONT},
    {"outside near within margin", {0, 0, -0.95f}, 0.25f, true, C::FRONT},
    {"behind the camera", {0, 0, 10}, 0, false, -2},
};

TEST(Frustum, PointsJustInsideAndOutsideEachPlane) {
  camera();
  Frustum frustum;
  frustum.calculate();
  for (const PointCase& c : point_cases) {
    const C3_tpl<float> p = seen_at(c.eye.x, c.eye.y, c.eye.z);
    EXPECT_EQ(frustum.test_point(p, c.margin), c.passes) << c.what;
    // The planes are numbered right, left, bottom, top, far, near.
    for (int side = 0; side < 6 && c.outside_of != -2; ++side)
      EXPECT_EQ(value(frustum.planes[side], p) < 0, side == c.outside_of) << c.what << ", plane " << side;
  }
}

TEST(Frustum, FreshFrustumHasZeroPlanesAndPassesEverything) {
  Frustum frustum;
  EXPECT_TRUE(frustum.outdated);
  EXPECT_EQ(frustum.drawn_count, 0u);
  EXPECT_EQ(frustum.notdrawn_count, 0u);
  for (const C4_tpl<float>& plane : frustum.planes) EXPECT_EQ(plane, C4_tpl<float>(0, 0, 0, 0));
  EXPECT_EQ(frustum.tostring(), "0 0 0 0\n0 0 0 0\n0 0 0 0\n0 0 0 0\n0 0 0 0\n0 0 0 0\n");
  for (C3_tpl<float> p :
       {C3_tpl<float>(0, 0, 0), C3_tpl<float>(1e6f, -1e6f, 3), C3_tpl<float>(-40, 80, 120)}) {
    EXPECT_TRUE(frustum.test_point(p, 0));
    EXPECT_TRUE(frustum.test_point(p, 15));
  }
  EXPECT_TRUE(frustum.test(Box3_tpl<float>({-1e6f, 0, 0}, {-1e6f + 1, 1, 1})));
  // The program's own frustum is another object, and always the same one.
  EXPECT_EQ(Frustum::instance(), Frustum::instance());
  EXPECT_NE(Frustum::instance(), &frustum);
}

TEST(Frustum, PointExactlyOnAPlanePassesWithNoMargin) {
  // Identity matrices: the planes are x = +-1, y = +-1, z = +-1 with unit normals.
  testgl::clear(0, 0, 0);
  Frustum frustum;
  frustum.calculate();
  EXPECT_EQ(frustum.tostring(), "-1 0 0 1\n1 0 0 1\n0 1 0 1\n0 -1 0 1\n0 0 -1 1\n0 0 1 1\n");
  for (C3_tpl<float> p : {C3_tpl<float>(1, 0, 0), C3_tpl<float>(-1, 1, 0), C3_tpl<float>(0, 0, -1)})
    EXPECT_TRUE(frustum.test_point(p, 0));
  EXPECT_FALSE(frustum.test_point({1.001f, 0, 0}, 0));
  EXPECT_TRUE(frustum.test_point({1.5f, 0, 0}, 0.5f));
  EXPECT_FALSE(frustum.test_point({1.5f, 0, 0}, 0.499f));
}

TEST(Frustum, TostringWritesFourSignificantDigits) {
  testgl::clear(0, 0, 0);
  const GLfloat projection[16] = {1.23456f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection);
  glMatrixMode(GL_MODELVIEW);
  Frustum frustum;
  frustum.calculate();
  EXPECT_EQ(frustum.tostring(), "-1.235 0 0 1\n1.235 0 0 1\n0 0.5 0 1\n0 -0.5 0 1\n0 0 -1 1\n0 0 1 1\n");
}

TEST(Frustum, BoxPassesWhenOneCornerIsWithinFifteen) {
  camera();
  Frustum frustum;
  frustum.calculate();
  struct BoxCase {
    const char* what;
    C3_tpl<float> one, other;  // opposite corners in the camera's frame
    bool passes;
  };
  // 10 ahead the right plane reads 10 - right / aspect: -12.5 at 30 across, -17 at 36.
  const BoxCase cases[] = {
      {"around a point ahead", {-1, -1, -11}, {1, 1, -9}, true},
      {"right of the view, nearest corner within 15", {30, -1, -11}, {40, 1, -9}, true},
      {"right of the view, every corner beyond 15", {36, -1, -11}, {40, 1, -9}, false},
      {"behind the camera", {-1, -1, 15}, {1, 1, 20}, false},
      {"only the far corner in view", {-60, -60, 60}, {0, 0, -10}, true},
  };
  for (const BoxCase& c : cases) {
    Box3_tpl<float> box;
    box.add(seen_at(c.one.x, c.one.y, c.one.z));
    box.add(seen_at(c.other.x, c.other.y, c.other.z));
    EXPECT_EQ(frustum.test(box), c.passes) << c.what;
  }
}

TEST(Frustum, CalculateIfRecomputesOnlyWhenOutdated) {
  Frustum frustum;
  testgl::clear(0, 0, 0);
  frustum.calculate();
  EXPECT_TRUE(frustum.outdated) << "calculate leaves the mark alone";
  const std::string identity = frustum.tostring();

  camera();
  frustum.calculate_if();
  EXPECT_FALSE(frustum.outdated);
  const std::string first = frustum.tostring();
  EXPECT_NE(first, identity);

  testgl::clear(0, 0, 0);
  frustum.calculate_if();
  EXPECT_EQ(frustum.tostring(), first) << "not outdated: planes kept";

  frustum.changed();
  EXPECT_TRUE(frustum.outdated);
  frustum.calculate_if();
  EXPECT_EQ(frustum.tostring(), identity);
  EXPECT_FALSE(frustum.outdated);
}

TEST(Frustum, StatPrintWritesTheFrameCounts) {
  Frustum frustum;
  frustum.drawn();
  frustum.notdrawn();
  frustum.stat_reset();
  for (int i = 0; i < 12; ++i) frustum.drawn();
  for (int i = 0; i < 30; ++i) frustum.notdrawn();
  testing::internal::CaptureStdout();
  frustum.stat_print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "frustum: drawn: 12  notdrawn: 30\n");
  frustum.stat_reset();
  std::ostringstream out;
  frustum.stat_print(out);
  EXPECT_EQ(out.str(), "frustum: drawn: 0  notdrawn: 0\n");
}

TEST(Matrix4, ConcatenateMatchesOpenGLsOwnProduct) {
  const GLfloat a[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const GLfloat b[16] = {0.5f, -1, 2, 0, 3, 1, -2, 1, 0, 4, 1, -1, 2, 0, 1, 3};
  // OpenGL: load b, multiply by a, gives b x a; concatenate(b) on a is meant to give the same.
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(b);
  glMultMatrixf(a);
  Matrix4_tpl<float> expected;
  glGetFloatv(GL_MODELVIEW_MATRIX, expected.m);
  Matrix4_tpl<float> m;
  for (int i = 0; i < 16; ++i) m.m[i] = a[i];
  Matrix4_tpl<float> other;
  for (int i = 0; i < 16; ++i) other.m[i] = b[i];
  m.concatenate(other);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], expected.m[i]) << "element " << i;
  glLoadIdentity();
}

TEST(Matrix4, ExtractPlaneOutsideTheSixSidesIsZero) {
  Matrix4_tpl<float> m;
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1);
  EXPECT_EQ(m.extract_plane(C::RIGHT), C4_tpl<float>(4 - 1, 8 - 5, 12 - 9, 16 - 13));
  EXPECT_EQ(m.extract_plane(C::FRONT), C4_tpl<float>(4 + 3, 8 + 7, 12 + 11, 16 + 15));
  for (int side : {-1, 6, 7, 100})
    EXPECT_EQ(m.extract_plane(static_cast<C::side>(side)), C4_tpl<float>(0, 0, 0, 0)) << side;
}

TEST(C4, WritesFourComponentsWithSingleBlanks) {
  std::ostringstream out;
  out << C4_tpl<float>(1.5f, -2, 0, 1e-3f);
  EXPECT_EQ(out.str(), "1.5 -2 0 0.001");
}

}  // namespace
