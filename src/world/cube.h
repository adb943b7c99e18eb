// cube.h: the unit cube every leaf of the level is drawn with, plain and in face colours, as two display
// lists.
#pragma once

#include <cstdint>

#include "math/c3_tpl.h"

namespace drennik {

class Cube {
 public:
  // Corners by number 1 to 8 (entry k - 1).
  static constexpr C3_tpl<float> vertices[8] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                                {1, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}};
  // Per face (left, right, bottom, top, back, front) its corners as 1-based numbers, in drawing order.
  static constexpr std::int32_t faceindices[6][4] = {{4, 3, 8, 7}, {2, 1, 5, 6}, {5, 7, 8, 6},
                                                     {2, 3, 4, 1}, {6, 8, 3, 2}, {1, 4, 7, 5}};
  // The plain cube's faces (left, right, bottom, top, back, front), each its four corners in drawing
  // order, counter-clockwise seen from outside so that culling back faces keeps every face in sight.
  static constexpr std::int32_t face_corners[6][4][3] = {
      {{0, 1, 1}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}}, {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}}};
  static inline std::uint32_t dl = 0;
  static inline std::uint32_t dlc = 0;

  static void front();
  static void back();
  static void left();
  static void right();
  static void top();
  static void bottom();

  // Back, left, right, bottom, top, front, with normals.
  static void draw_immediate();
  // Each face in its tuning colour, darkened by 10 per corner; no normals.
  static void draw_colored_immediate();
  // The colour of corner j (0 to 3, drawing order) of face f (0 to 5).
  static C3_tpl<int> corner_color(int face, int corner);
  // A base colour less 10 per corner number in each component, never below 0.
  static C3_tpl<int> darken(C3_tpl<int> base, int corner);

  // Records both lists; needs the OpenGL context. A second call keeps the lists it has.
  static void gen_dl();
  // Replay the lists; before gen_dl they draw in immediate mode instead of drawing nothing.
  static void draw();
  static void draw_colored();
};

}  // namespace drennik
