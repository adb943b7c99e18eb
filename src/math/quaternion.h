// quaternion.h: the small rotation type that view angles go through on their way to a matrix.
#pragma once

#include "math/c3_tpl.h"

class Quaternion {
 public:
  Quaternion() = default;
  Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  virtual ~Quaternion() = default;

  // Rotation by angle degrees about axis; the axis is used as given, not normalised.
  void from_axisangle(C3_tpl<float> axis, float angle);
  // The 4x4 rotation matrix in OpenGL column order; a null m writes nothing.
  void to_matrix(float* m) const;
  // Hamilton product, this on the left.
  Quaternion operator*(Quaternion q) const;

  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;
};
