// c3_format.cpp: the text form of a point.
#include "math/c3_format.h"

std::ostream& operator<<(std::ostream& out, C3_tpl<float> v) {
  return out << v.x << ' ' << v.y << ' ' << v.z;
}
