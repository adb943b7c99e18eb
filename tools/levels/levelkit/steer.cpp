// steer.cpp: yaw and pitch toward a point, as whole mouse pixels.
#include "levelkit/steer.h"

#include <cmath>

namespace levelkit {

namespace {

constexpr double degrees = 180.0 / 3.14159265358979323846;
constexpr double pixels_per_degree = 5.0;

double wrap(double angle) {
  while (angle > 180) angle -= 360;
  while (angle < -180) angle += 360;
  return angle;
}

}  // namespace

Steer steer_toward(C3_tpl<float> here, C3_tpl<float> rotation, C3_tpl<float> target) {
  const C3_tpl<float> to = target - here;
  Steer steer;
  steer.distance = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
  if (steer.distance == 0) return steer;
  // Yaw 0 looks along -z and grows to the right; pitch grows looking down.
  const double yaw = std::atan2(to.x, -to.z) * degrees;
  const double pitch = -std::asin(to.y / steer.distance) * degrees;
  steer.dx = static_cast<int>(std::lround(wrap(yaw - rotation.y) * pixels_per_degree));
  steer.dy = static_cast<int>(std::lround((pitch - rotation.x) * pixels_per_degree));
  return steer;
}

}  // namespace levelkit
