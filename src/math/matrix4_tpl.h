// matrix4_tpl.h: a 4x4 float matrix in OpenGL's order, and the frustum planes it holds.
#pragma once

#include "math/c4_tpl.h"

struct C {
  // The six frustum planes: right, left, bottom, top, far, near.
  // A fixed underlying type, so any int may be passed and the out-of-range ones yield no plane.
  enum side : int { RIGHT = 0, LEFT = 1, BOTTOM = 2, TOP = 3, BACK = 4, FRONT = 5 };
};

template <typename T>
struct Matrix4_tpl {
  T m[16]{};

  // this := product over groups of four: m[4i + j] = sum_k this[4i + k] * b[4k + j].
  void concatenate(const Matrix4_tpl& b) {
    T r[16];
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        T sum = 0;
        for (int k = 0; k < 4; ++k) sum += m[4 * i + k] * b.m[4 * k + j];
        r[4 * i + j] = sum;
      }
    for (int i = 0; i < 16; ++i) m[i] = r[i];
  }

  C4_tpl<T> extract_plane(C::side s) const {
    switch (s) {
      case C::RIGHT:
        return {m[3] - m[0], m[7] - m[4], m[11] - m[8], m[15] - m[12]};
      case C::LEFT:
        return {m[3] + m[0], m[7] + m[4], m[11] + m[8], m[15] + m[12]};
      case C::BOTTOM:
        return {m[3] + m[1], m[7] + m[5], m[11] + m[9], m[15] + m[13]};
      case C::TOP:
        return {m[3] - m[1], m[7] - m[5], m[11] - m[9], m[15] - m[13]};
      case C::BACK:
        return {m[3] - m[2], m[7] - m[6], m[11] - m[10], m[15] - m[14]};
      case C::FRONT:
        return {m[3] + m[2], m[7] + m[6], m[11] + m[10], m[15] + m[14]};
    }
    // Not a side: no plane.
    return {};
  }
};
