// frustum.h: the six clipping planes of the current view, the point test every drawing walk culls with.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "math/box3_tpl.h"
#include "math/c3_tpl.h"
#include "math/c4_tpl.h"

class Frustum {
 public:
  // The program's one frustum, made on first use and kept until exit.
  static Frustum* instance();

  // A fresh frustum: outdated, all planes zero (so every point passes), counters zero.
  Frustum();

  // Recomputes the planes from the current modelview and projection matrices.
  void calculate();
  // Recomputes only when marked outdated, then clears the mark.
  // Kept because the game's design names them; the game never calls them.
  void calculate_if();
  void changed();

  // Whether a point widened by margin r lies on the inner side of all six planes.
  bool test_point(C3_tpl<float> p, float r) const;
  // Whether any corner of the box passes with a margin of 15.
  // Kept because the game's design names it; the game never calls it.
  bool test(Box3_tpl<float> b) const;
  // One line per plane, 4 significant digits.
  // Kept because the game's design names it; the game never calls it.
  std::string tostring() const;

  void stat_reset();
  void drawn() { ++drawn_count; }
  void notdrawn() { ++notdrawn_count; }
  // "frustum: drawn: <n>  notdrawn: <m>" on standard output.
  void stat_print() const;
  void stat_print(std::ostream& out) const;

  bool outdated = true;
  C4_tpl<float> planes[6];
  std::uint32_t drawn_count = 0;
  std::uint32_t notdrawn_count = 0;
};
