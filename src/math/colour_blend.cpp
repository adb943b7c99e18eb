// colour_blend.cpp: a colour part of the way from one to another.
#include "math/colour_blend.h"

#include <algorithm>

namespace drennik {

C3_tpl<int> interpolate(C3_tpl<int> a, C3_tpl<int> b, int percent) {
  auto blend = [percent](int from, int to) {
    // The cast cuts toward zero, so a step never overshoots: 10 to 20 at 25 percent gives 12, 20
    // to 10 gives 18.
    return from + static_cast<int>(static_cast<float>(to - from) / 100.0f * static_cast<float>(percent));
  };
  return {blend(a.x, b.x), blend(a.y, b.y), blend(a.z, b.z)};
}

C3_tpl<int> interpolate(C3_tpl<int> a, C3_tpl<int> b, int total, int t) {
  int percent = 0;
  // A zero total would divide by zero; percent stays 0 and the result is a.
  if (total != 0) {
    double p = static_cast<double>(t) / (static_cast<double>(total) / 100.0);
    p = std::clamp(p, 0.0, 100.0);
    percent = static_cast<int>(p);
  }
  return interpolate(a, b, percent);
}

}  // namespace drennik
