// box3_tpl.h: an axis-aligned box that grows point by point.
#pragma once

#include <limits>

#include "math/c3_tpl.h"

template <typename T>
struct Box3_tpl {
  // An empty box: any point added becomes both corners.
  C3_tpl<T> min{std::numeric_limits<T>::max(), std::numeric_limits<T>::max(), std::numeric_limits<T>::max()};
  C3_tpl<T> max{std::numeric_limits<T>::lowest(), std::numeric_limits<T>::lowest(),
                std::numeric_limits<T>::lowest()};

  constexpr Box3_tpl() = default;
  constexpr Box3_tpl(C3_tpl<T> lo, C3_tpl<T> hi) : min(lo), max(hi) {}

  void add(const C3_tpl<T>& p) {
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.z < min.z) min.z = p.z;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
    if (p.z > max.z) max.z = p.z;
  }

  // Both bounds inclusive; tested min x, min y, min z, max x, max y, max z.
  bool contains(const C3_tpl<T>& p) const {
    return min.x <= p.x && min.y <= p.y && min.z <= p.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
};
