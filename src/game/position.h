// position.h: where the probe is, where it looks, and the step it has gathered this frame.
#pragma once

#include "math/c3_tpl.h"

class Position {
 public:
  Position() = default;
  virtual ~Position() = default;

  C3_tpl<float> get_position() const { return position; }
  void set_position(C3_tpl<float> p) { position = p; }
  C3_tpl<float> get_movement() const { return movement; }
  void set_movement(C3_tpl<float> m) { movement = m; }
  C3_tpl<float> get_rotation() const { return rotation; }
  // Stores the angles as given; the pitch is not clamped here.
  void set_rotation(C3_tpl<float> r) { rotation = r; }
  void restrict_movement(C3_tpl<bool> axes) { restricted = axes; }
  // Zeroes each movement component whose flag is non-zero.
  // Kept because the game's design names it; the game never calls it.
  void movement_clear(C3_tpl<int> axes);

  // Yaw first, pitch second; the pitch is clamped afterwards.
  void rotate(float yaw_delta, float pitch_delta);
  void cap_rot();

  // Adds amount times the player speed along the view direction of angles (pitch, yaw, ignored).
  void move_direction(C3_tpl<float> angles, float amount);
  void move_rel_direction(C3_tpl<float> offset, float amount);
  void move_forward(float d);
  void move_backward(float d);
  void move_left(float d);
  void move_right(float d);
  C3_tpl<float> nextpos() const { return position + movement; }

  // Multiplies the current OpenGL matrix by the view rotation.
  void rotate() const;
  void translate() const;
  void translate2() const;
  // The camera: rotation, then the shift by minus the position.
  void rotrans() const;
  // Rotation, then the shift by the position.
  // Kept because the game's design names it; the game never calls it.
  void rotrans2() const;

 private:
  C3_tpl<float> position{0.0f, 0.4f, 0.0f};
  C3_tpl<float> movement{0.0f, 0.0f, 0.0f};
  C3_tpl<float> rotation{0.0f, 0.0f, 0.0f};
  C3_tpl<bool> restricted{false, false, false};
};
