// camera_gl_test.cpp: the probe's camera transform against OpenGL's own rotations, and a real frame.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "game/entity.h"
#include "game/position.h"
#include "math/quaternion.h"
#include "support/gl_fixture.h"

namespace {

void modelview(float* m) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }

void expect_same_matrix(const float* got, const float* want, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " m[" << i << "]";
}

struct View {
  C3_tpl<float> position;
  C3_tpl<float> rotation;
};

const View views[] = {
    {{0, 0.4f, 0}, {0, 0, 0}},  {{40, 40, 40}, {30, 0, 0}},   {{40, 40, 40}, {0, 90, 0}},
    {{1, 2, 3}, {-70, 215, 0}}, {{80, 0, 80}, {60, -400, 0}}, {{12.5f, 7, 3}, {45, 45, 30}},
};

TEST(Camera, QuaternionAboutXMatchesGlRotate) {
  for (float angle : {0.0f, 30.0f, 90.0f, -70.0f, 181.0f}) {
    Quaternion q;
    q.from_axisangle(C3_tpl<float>(1, 0, 0), angle);
    float mine[16], theirs[16];
    q.to_matrix(mine);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(angle, 1, 0, 0);
    modelview(theirs);
    expect_same_matrix(mine, theirs, "about x");
  }
}

TEST(Camera, RotransIsPitchThenYawThenMinusPosition) {
  // rotrans shifts by minus the position (the camera), rotrans2 by the position itself.
  struct Variant {
    void (Position::*apply)() const;
    float sign;
    const char* name;
  };
  const Variant variants[] = {{&Position::rotrans, -1, "rotrans"}, {&Position::rotrans2, 1, "rotrans2"}};
  for (const View& v : views) {
    for (const Variant& variant : variants) {
      Position p;
      p.set_position(v.position);
      p.set_rotation(v.rotation);
      float mine[16], theirs[16];
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      (p.*variant.apply)();
      modelview(mine);
      glLoadIdentity();
      glRotatef(v.rotation.x, 1, 0, 0);
      glRotatef(v.rotation.y, 0, 1, 0);
      const C3_tpl<float> shift = v.position * variant.sign;
      glTranslatef(shift.x, shift.y, shift.z);
      modelview(theirs);
      expect_same_matrix(mine, theirs, variant.name);
    }
  }
}

// Moving forward goes where the camera looks: a point ahead along the travel direction lands on the
// screen's centre line, in front of the camera.
TEST(Camera, ForwardTravelPointsAtTheScreenCentre) {
  for (const View& v : views) {
    Position p;
    p.set_position(v.position);
    p.set_rotation(v.rotation);
    p.move_forward(10);
    const C3_tpl<float> ahead = p.nextpos();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    p.rotrans();
    float m[16];
    modelview(m);
    const float eye_x = m[0] * ahead.x + m[4] * ahead.y + m[8] * ahead.z + m[12];
    const float eye_y = m[1] * ahead.x + m[5] * ahead.y + m[9] * ahead.z + m[13];
    const float eye_z = m[2] * ahead.x + m[6] * ahead.y + m[10] * ahead.z + m[14];
    EXPECT_NEAR(eye_x, 0, 1e-3f);
    EXPECT_NEAR(eye_y, 0, 1e-3f);
    EXPECT_NEAR(eye_z, -3, 1e-3f) << "3 units straight ahead";
  }
}

// A real frame: a red quad one unit ahead of the probe at yaw 90 (along +x) fills the centre.
TEST(Camera, QuadAheadIsSeenAtTheCentre) {
  testgl::clear(0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(75, 800.0 / 600.0, 0.1, 100);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  Position p;
  p.set_position(C3_tpl<float>(10, 5, 10));
  p.set_rotation(C3_tpl<float>(0, 90, 0));
  glLoadIdentity();
  p.rotrans();
  glColor3ub(255, 0, 0);
  glBegin(GL_QUADS);
  glVertex3f(11, 4.5f, 9.5f);
  glVertex3f(11, 5.5f, 9.5f);
  glVertex3f(11, 5.5f, 10.5f);
  glVertex3f(11, 4.5f, 10.5f);
  glEnd();
  // A green quad behind the probe must not be seen.
  glColor3ub(0, 255, 0);
  glBegin(GL_QUADS);
  glVertex3f(9, 0, 0);
  glVertex3f(9, 10, 0);
  glVertex3f(9, 10, 20);
  glVertex3f(9, 0, 20);
  glEnd();
  EXPECT_EQ(testgl::pixel(400, 300), C3_tpl<int>(255, 0, 0));
  EXPECT_EQ(testgl::pixel(20, 20), C3_tpl<int>(0, 0, 0));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace
