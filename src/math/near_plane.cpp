// near_plane.cpp: the near plane pulled in until its corners are within reach of the eye.
#include "math/near_plane.h"

#include <algorithm>
#include <cmath>

double near_plane_within(double fov_y, double aspect, double reach, double nearest) {
  const double half_height = std::tan(fov_y * 3.14159265358979323846 / 360.0);
  const double half_width = half_height * aspect;
  // A corner at distance n lies n times this far from the eye.
  const double corner = std::sqrt(1.0 + half_height * half_height + half_width * half_width);
  return std::max(reach / corner, nearest);
}
