// c3_tpl.h: three numbers in a row: positions, colours, pixel places and per-axis flags.
#pragma once

// Adds, subtracts, scales and compares three values component by component; components default to
// zero, and only += changes the object it is called on, returning it for chaining.
template <typename T>
struct C3_tpl {
  T x{};
  T y{};
  T z{};

  constexpr C3_tpl() = default;
  constexpr C3_tpl(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

  constexpr C3_tpl operator+(C3_tpl o) const { return C3_tpl(x + o.x, y + o.y, z + o.z); }
  constexpr C3_tpl operator-(C3_tpl o) const { return C3_tpl(x - o.x, y - o.y, z - o.z); }
  constexpr C3_tpl operator*(T s) const { return C3_tpl(x * s, y * s, z * s); }
  C3_tpl& operator+=(C3_tpl o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  // The comparison is exact, with no tolerance for float rounding.
  constexpr bool operator==(C3_tpl o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(C3_tpl o) const { return !(*this == o); }
};
