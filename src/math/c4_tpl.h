// c4_tpl.h: four floats, the a, b, c, d of a clipping plane.
#pragma once

#include <ostream>

template <typename T>
struct C4_tpl {
  T x{};
  T y{};
  T z{};
  T w{};

  constexpr C4_tpl() = default;
  constexpr C4_tpl(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const C4_tpl& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// The four components separated by single blanks, nothing before or after.
template <typename T>
std::ostream& operator<<(std::ostream& out, const C4_tpl<T>& c) {
  return out << c.x << ' ' << c.y << ' ' << c.z << ' ' << c.w;
}
