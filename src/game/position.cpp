// position.cpp: view angles become travel directions and the camera's model-view transform.
#include "game/position.h"

#include <GL/gl.h>

#include "base/tweak.h"
#include "math/quaternion.h"

namespace {

const C3_tpl<float> pitch_axis(1.0f, 0.0f, 0.0f);
const C3_tpl<float> yaw_axis(0.0f, 1.0f, 0.0f);

}  // namespace

void Position::movement_clear(C3_tpl<int> axes) {
  if (axes.x != 0) movement.x = 0;
  if (axes.y != 0) movement.y = 0;
  if (axes.z != 0) movement.z = 0;
}

void Position::rotate(float yaw_delta, float pitch_delta) {
  rotation.y += yaw_delta;
  rotation.x += pitch_delta;
  cap_rot();
}

// Only the pitch has limits; the yaw is left to grow past a full turn either way. The lower limit
// is applied last, so it wins if the two cross.
void Position::cap_rot() {
  if (rotation.x > Tweak::rot_max_x_f()) rotation.x = Tweak::rot_max_x_f();
  if (rotation.x < Tweak::rot_min_x_f()) rotation.x = Tweak::rot_min_x_f();
}

void Position::move_direction(C3_tpl<float> angles, float amount) {
  Quaternion qx;
  Quaternion qy;
  qx.from_axisangle(pitch_axis, angles.x);
  qy.from_axisangle(yaw_axis, angles.y);
  // Yaw after pitch: the camera's frame taken back into the world, the reverse of the view.
  float m[16];
  (qy * qx).to_matrix(m);
  // With both angles 0 the matrix is the identity and the step points along -z, the way an OpenGL
  // camera looks.
  C3_tpl<float> v = C3_tpl<float>(m[8], m[9], -m[10]) * (Tweak::player_speed_f() * amount);
  // Drops only this call's share. Movement already gathered on a restricted axis stays, so
  // Entity::tick keeps the climb of a forward step while it levels the sideways ones.
  if (restricted.x) v.x = 0;
  if (restricted.y) v.y = 0;
  if (restricted.z) v.z = 0;
  movement += v;
}

void Position::move_rel_direction(C3_tpl<float> offset, float amount) {
  move_direction(rotation + offset, amount);
}

void Position::move_forward(float d) { move_rel_direction(C3_tpl<float>(0, 0, 0), d); }
void Position::move_backward(float d) { move_rel_direction(C3_tpl<float>(0, 0, 0), -d); }
// Sideways is the view yaw turned by 90 degrees: yaw 30 steps left along -60. The pitch is carried
// along.
void Position::move_left(float d) { move_rel_direction(C3_tpl<float>(0, -90, 0), d); }
void Position::move_right(float d) { move_rel_direction(C3_tpl<float>(0, 90, 0), d); }

void Position::rotate() const {
  Quaternion qx;
  Quaternion qy;
  qx.from_axisangle(pitch_axis, rotation.x);
  qy.from_axisangle(yaw_axis, rotation.y);
  float m[16];
  (qx * qy).to_matrix(m);
  glMultMatrixf(m);
}

void Position::translate() const { glTranslatef(-position.x, -position.y, -position.z); }
void Position::translate2() const { glTranslatef(position.x, position.y, position.z); }

// OpenGL applies the last matrix to vertices first, so the world is shifted to put the position at
// the origin and then turned about it.
void Position::rotrans() const {
  rotate();
  translate();
}

void Position::rotrans2() const {
  rotate();
  translate2();
}
