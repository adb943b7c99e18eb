// position_test.cpp: view angles, pitch limits, travel directions and the rotation type under them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/position.h"
#include "math/quaternion.h"

namespace {

// Checks the view position and the quaternion type by arithmetic alone. Position keeps its place,
// its gathered movement and its rotation apart: a move turns a distance by the view angles, leaves
// out locked axes and adds the rest to the movement, while the place stays put and nextpos gives
// the sum. The Quaternion tests go from axis and angle to a matrix and compare products. Results
// that pass through sine and cosine are mostly compared within this tolerance, plain stored values
// exactly.
constexpr float near = 1e-5f;

// The tolerance is absolute and applies to each axis on its own, so it also works where the wanted
// value is 0.
void expect_near3(C3_tpl<float> got, C3_tpl<float> want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Degrees to radians for std::sin and std::cos: 60 becomes about 1.047.
float deg(float d) { return d / 180.0f * 3.14159265f; }

TEST(Position, StartsAtTheInitialPlaceLookingAlongMinusZ) {
  Position p;
  EXPECT_EQ(p.get_position(), C3_tpl<float>(0, 0.4f, 0));
  EXPECT_EQ(p.get_movement(), C3_tpl<float>(0, 0, 0));
  EXPECT_EQ(p.get_rotation(), C3_tpl<float>(0, 0, 0));
  // No locks: a move changes all three components where the direction has them.
  p.set_rotation(C3_tpl<float>(30, 45, 0));
  p.move_forward(1);
  EXPECT_NE(p.get_movement().x, 0);
  EXPECT_NE(p.get_movement().y, 0);
  EXPECT_NE(p.get_movement().z, 0);
}

TEST(Position, PitchIsClampedYawIsNot) {
  struct Case {
    float yaw, pitch;
    C3_tpl<float> want;
  };
  // Applied one after the other to the same position.
  const Case cases[] = {
      {0, 100, {60, 0, 0}},   {0, -200, {-70, 0, 0}},      {370, 0, {-70, 370, 0}},
      {0, 130, {60, 370, 0}}, {0, -0.5f, {59.5f, 370, 0}}, {-740, 0.5f, {60, -370, 0}},
  };
  Position p;
  for (const Case& c : cases) {
    // The clamped pitch is what gets stored, so any excess is forgotten: 0 + 100 stops at 60, 60 -
    // 200 stops at -70, and 130 more then lands on 60 exactly. Yaw is just summed, 370 - 740
    // giving -370. The arguments come as yaw, pitch, while the rotation keeps pitch first.
    p.rotate(c.yaw, c.pitch);
    EXPECT_EQ(p.get_rotation(), c.want) << "after rotate(" << c.yaw << ", " << c.pitch << ")";
  }
}

TEST(Position, PitchExactlyAtALimitStays) {
  for (float limit : {60.0f, -70.0f}) {
    Position p;
    p.set_rotation(C3_tpl<float>(limit, 0, 0));
    // Both limits belong to the allowed range, so the cap must leave them as they are.
    p.cap_rot();
    EXPECT_EQ(p.get_rotation().x, limit);
  }
  Position p;
  p.set_rotation(C3_tpl<float>(80, 0, 0));  // the setter itself does not clamp
  EXPECT_EQ(p.get_rotation().x, 80);
  p.cap_rot();
  EXPECT_EQ(p.get_rotation().x, 60);
}

enum Move { FORWARD, BACKWARD, LEFT, RIGHT };

// Lets a table row name its move as a value; a new Move needs its own case here, or it silently
// does nothing.
void move(Position& p, Move m, float d) {
  switch (m) {
    case FORWARD:
      p.move_forward(d);
      break;
    case BACKWARD:
      p.move_backward(d);
      break;
    case LEFT:
      p.move_left(d);
      break;
    case RIGHT:
      p.move_right(d);
      break;
  }
}

TEST(Position, MovesFollowTheViewDirection) {
  // A move of 1 is 0.3 long. At a pitch of 60 it splits into about 0.26 down and 0.15 ahead.
  const float s60 = 0.3f * std::sin(deg(60));
  const float c60 = 0.3f * std::cos(deg(60));
  struct Case {
    const char* name;
    C3_tpl<float> rotation;
    C3_tpl<bool> locks;
    Move move;
    float amount;
    C3_tpl<float> want;
  };
  const C3_tpl<bool> none(false, false, false);
  const C3_tpl<bool> ylock(false, true, false);
  // Locks drop an axis without lengthening the others: with x and z locked, a backward move at
  // pitch 30 keeps just 0.3 * sin 30 = 0.15 upwards. Sideways moves feel the pitch too, so left at
  // pitch 60 covers 0.15 across and, if y is free, goes down by 0.26.
  const Case cases[] = {
      {"forward", {0, 0, 0}, none, FORWARD, 1, {0, 0, -0.3f}},
      {"backward", {0, 0, 0}, none, BACKWARD, 1, {0, 0, 0.3f}},
      {"left", {0, 0, 0}, none, LEFT, 1, {-0.3f, 0, 0}},
      {"right", {0, 0, 0}, none, RIGHT, 1, {0.3f, 0, 0}},
      {"forward at yaw 90", {0, 90, 0}, none, FORWARD, 1, {0.3f, 0, 0}},
      {"forward at yaw 180", {0, 180, 0}, none, FORWARD, 2, {0, 0, 0.6f}},
      {"forward looking down", {60, 0, 0}, none, FORWARD, 1, {0, -s60, -c60}},
      {"forward looking up",
       {-70, 0, 0},
       none,
       FORWARD,
       1,
       {0, 0.3f * std::sin(deg(70)), -0.3f * std::cos(deg(70))}},
      {"left looking down, level", {60, 0, 0}, ylock, LEFT, 1, {-c60, 0, 0}},
      {"left looking down, free", {60, 0, 0}, none, LEFT, 1, {-c60, -s60, 0}},
      {"roll changes nothing", {0, 0, 45}, none, FORWARD, 1, {0, 0, -0.3f}},
      {"all locked", {30, 20, 0}, C3_tpl<bool>(true, true, true), FORWARD, 1, {0, 0, 0}},
      {"x and z locked",
       {30, 20, 0},
       C3_tpl<bool>(true, false, true),
       BACKWARD,
       1,
       {0, 0.3f * std::sin(deg(30)), 0}},
  };
  for (const Case& c : cases) {
    Position p;
    // Rotation and locks are set first so that the move runs under them.
    p.set_rotation(c.rotation);
    p.restrict_movement(c.locks);
    move(p, c.move, c.amount);
    expect_near3(p.get_movement(), c.want, near, c.name);
    EXPECT_EQ(p.get_position(), C3_tpl<float>(0, 0.4f, 0)) << c.name << ": moving only gathers";
  }
}

TEST(Position, AllLocksStopEveryMove) {
  Position p;
  p.set_rotation(C3_tpl<float>(25, -130, 0));
  p.restrict_movement(C3_tpl<bool>(true, true, true));
  for (Move m : {FORWARD, BACKWARD, LEFT, RIGHT}) move(p, m, 3);
  EXPECT_EQ(p.get_movement(), C3_tpl<float>(0, 0, 0));
}

TEST(Position, MovementGathersAndClearsPerAxis) {
  Position p;
  p.move_forward(1);
  p.move_right(1);
  expect_near3(p.get_movement(), {0.3f, 0, -0.3f}, near, "gathered");
  // The sum of the starting place (0, 0.4, 0) and the gathered movement; asking for it does not
  // move the place, as the next check shows.
  expect_near3(p.nextpos(), {0.3f, 0.4f, -0.3f}, near, "nextpos");
  EXPECT_EQ(p.get_position(), C3_tpl<float>(0, 0.4f, 0));
  p.set_movement(C3_tpl<float>(1, 2, 3));
  // Any value other than 0 clears its axis, so 7 works like 1, and the 0 leaves x at 1.
  p.movement_clear(C3_tpl<int>(0, 7, 1));
  EXPECT_EQ(p.get_movement(), C3_tpl<float>(1, 0, 0));
}

TEST(Quaternion, IdentityAndNullMatrix) {
  Quaternion q;
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.y, 0);
  EXPECT_EQ(q.z, 0);
  EXPECT_EQ(q.w, 1);
  float m[16];
  // Filled with a value that the identity does not contain, so an entry left unwritten shows up.
  for (float& v : m) v = 7;
  q.to_matrix(m);
  // Indices 0, 5, 10 and 15 are the diagonal.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << "m[" << i << "]";
  q.to_matrix(nullptr);  // writes nothing, and must not crash
}

TEST(Quaternion, QuarterTurnAboutXTurnsYIntoZ) {
  Quaternion q;
  q.from_axisangle(C3_tpl<float>(1, 0, 0), 90);
  float m[16];
  q.to_matrix(m);
  EXPECT_NEAR(m[5], 0, near);
  // The matrix is stored column by column: entries 4 to 6 are where the y axis goes, here to +z,
  // and 8 to 10 where z goes, here to -y.
  EXPECT_NEAR(m[6], 1, near);
  EXPECT_NEAR(m[9], -1, near);
  EXPECT_NEAR(m[10], 0, near);
  EXPECT_NEAR(m[0], 1, near);
  EXPECT_EQ(m[15], 1);
}

TEST(Quaternion, AxisIsNotNormalised) {
  Quaternion q;
  q.from_axisangle(C3_tpl<float>(2, 0, 0), 90);
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  EXPECT_GT(length, 1.1f);
  // The axis length goes straight into the result: x is 2 * sin 45 = 1.41 and w is 0.71, a length
  // of about 1.58. For a pure rotation the caller has to pass a unit axis.
  EXPECT_NEAR(q.x, 2 * std::sin(deg(45)), near);
  EXPECT_NEAR(q.w, std::cos(deg(45)), near);
}

// The matrix of a product is the product of the matrices, left on the left.
TEST(Quaternion, ProductMatchesMatrixProduct) {
  struct Case {
    C3_tpl<float> axis_a;
    float angle_a;
    C3_tpl<float> axis_b;
    float angle_b;
  };
  // The first two rows are the same pair in opposite order, so a product with its operands swapped
  // fails; the others add negative angles, one beyond 180 and slanted unit axes.
  const Case cases[] = {
      {{1, 0, 0}, 30, {0, 1, 0}, 50},
      {{0, 1, 0}, 50, {1, 0, 0}, 30},
      {{0, 0, 1}, -120, {1, 0, 0}, 75},
      {{0.6f, 0.8f, 0}, 200, {0, 0.6f, 0.8f}, -15},
  };
  for (const Case& c : cases) {
    Quaternion a;
    Quaternion b;
    a.from_axisangle(c.axis_a, c.angle_a);
    b.from_axisangle(c.axis_b, c.angle_b);
    float ma[16], mb[16], mab[16];
    a.to_matrix(ma);
    b.to_matrix(mb);
    (a * b).to_matrix(mab);
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) {
        float sum = 0;
        // With column storage, ma[k * 4 + row] is row and column k of the left matrix, and mb[col
        // * 4 + k] is row k of the right one.
        for (int k = 0; k < 4; ++k) sum += ma[k * 4 + row] * mb[col * 4 + k];
        EXPECT_NEAR(mab[col * 4 + row], sum, 1e-5f) << "angle " << c.angle_a << "/" << c.angle_b;
      }
    }
    // Neither operand changes.
    Quaternion a2;
    // Built from the same input as a, so the fields can be compared exactly.
    a2.from_axisangle(c.axis_a, c.angle_a);
    EXPECT_EQ(a.x, a2.x);
    EXPECT_EQ(a.w, a2.w);
  }
  // Rotations about different axes do not commute.
  Quaternion x;
  Quaternion y;
  x.from_axisangle(C3_tpl<float>(1, 0, 0), 90);
  y.from_axisangle(C3_tpl<float>(0, 1, 0), 90);
  // The two z parts are 0.5 in size with opposite signs, which puts them 1 apart, well above the
  // bound.
  EXPECT_GT(std::fabs((x * y).z - (y * x).z), 0.5f);
}

}  // namespace
