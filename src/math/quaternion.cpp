// quaternion.cpp: axis-angle in, column-major matrix out, and the product in between.
#include "math/quaternion.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
}  // namespace

void Quaternion::from_axisangle(C3_tpl<float> axis, float angle) {
  const float radians = static_cast<float>(angle / 180.0 * pi);
  const float half = radians * 0.5f;
  // Worked out in double and rounded once: the float sine and cosine of the browser's maths library
  // differ from the desktop's in the last bit for some angles (17 of 1 025 tried), and a recorded run's
  // moves must come out the same in both; the doubles' own last bits never reach a float.
  const float s = static_cast<float>(std::sin(static_cast<double>(half)));
  x = s * axis.x;
  y = s * axis.y;
  z = s * axis.z;
  w = static_cast<float>(std::cos(static_cast<double>(half)));
}

// Nothing here divides by the length, so the result is a pure rotation only for a unit quaternion.
void Quaternion::to_matrix(float* m) const {
  if (m == nullptr) return;
  m[0] = 1 - 2 * (y * y + z * z);
  m[1] = 2 * (x * y + w * z);
  m[2] = 2 * (x * z - w * y);
  m[3] = 0;
  m[4] = 2 * (x * y - w * z);
  m[5] = 1 - 2 * (x * x + z * z);
  m[6] = 2 * (y * z + w * x);
  m[7] = 0;
  m[8] = 2 * (x * z + w * y);
  m[9] = 2 * (y * z - w * x);
  m[10] = 1 - 2 * (x * x + y * y);
  m[11] = 0;
  m[12] = 0;
  m[13] = 0;
  m[14] = 0;
  m[15] = 1;
}

// As a rotation, the product applies q first, then this; swapping them generally changes the
// result.
Quaternion Quaternion::operator*(Quaternion q) const {
  return Quaternion(w * q.x + x * q.w + y * q.z - z * q.y,  //
                    w * q.y + y * q.w + z * q.x - x * q.z,  //
                    w * q.z + z * q.w + x * q.y - y * q.x,  //
                    w * q.w - x * q.x - y * q.y - z * q.z);
}
