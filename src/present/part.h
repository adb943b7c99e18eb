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
  // Records the model into part_dl (as one batch of triangles) and prints " loaded part <n>"; then
  // the lists of the model seen from each cell of eye directions.
  static void gen_dl();
  // The display list, or sdraw() while there is none.
  static void dldraw();
  static void draw();

  // With back faces culled, the same pixels as dldraw() for an eye in direction (x, y, z) from the
  // model's centre (model axes, any length): the triangles that surely face away from every eye in
  // that direction's cell are left out of its list, the others kept in their order.
  static void dldraw_facing(float x, float y, float z);
  // Off: dldraw_facing() draws the whole model, for benchmarks to compare the two.
  static void use_facing(bool on);
  // The triangles in the list dldraw_facing() draws for that direction.
  static int facing_triangles(float x, float y, float z);
  // Cube-map cells of eye directions: per cube face, cells_across by cells_across.
  static constexpr int cells_across = 8;
  static constexpr int cell_count = 6 * cells_across * cells_across;
};

}  // namespace models
