// part.h: the particle model, a cube rounded by one Catmull-Clark step, lit smooth so it reads as a ball.
#pragma once

#include <cstdint>

namespace models {

// Display list holding the model; 0 until part::gen_dl has run.
extern std::uint32_t part_dl;

struct part {
  static constexpr int vertex_count = 26;
  static constexpr int face_count = 24;

  // Positions and unit normals of the 26 points: 6 face points, 12 edge points, 8 corner points.
  static const float positions[vertex_count][3];
  static const float normals[vertex_count][3];
  // Each quad as four indices into the tables, counter-clockwise seen from outside.
  static const std::int32_t faces[face_count][4];

  // Immediate mode; sets no colour or material.
  static void sdraw();
  // Records the model into part_dl (as one batch of triangles) and prints " loaded part <n>".
  static void gen_dl();
  // The display list, or sdraw() while there is none.
  static void dldraw();
  static void draw();
};

}  // namespace models
