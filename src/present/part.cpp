// part.cpp: 26 points and 24 quads; normals are the points pushed out to the unit sphere, one per point.
#include "present/part.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

namespace models {

std::uint32_t part_dl = 0;

namespace {
constexpr float e = 0.75f;        // edge points sit at two coordinates of 3/4
constexpr float c = 5.0f / 9.0f;  // corner points at three of 5/9
constexpr float h = 0.70710677f;  // 1 / sqrt(2)
constexpr float t = 0.57735026f;  // 1 / sqrt(3)
}  // namespace

// 0-5 face points (+x, -x, +y, -y, +z, -z); 6-17 edge points; 18-25 corner points.
const float part::positions[vertex_count][3] = {
    {1, 0, 0},    {-1, 0, 0}, {0, 1, 0},  {0, -1, 0},  {0, 0, 1},  {0, 0, -1},                // 0-5
    {e, e, 0},    {e, -e, 0}, {-e, e, 0}, {-e, -e, 0},                                        // 6-9: z = 0
    {e, 0, e},    {e, 0, -e}, {-e, 0, e}, {-e, 0, -e},                                        // 10-13: y = 0
    {0, e, e},    {0, e, -e}, {0, -e, e}, {0, -e, -e},                                        // 14-17: x = 0
    {c, c, c},    {c, c, -c}, {c, -c, c}, {c, -c, -c}, {-c, c, c}, {-c, c, -c}, {-c, -c, c},  // 18-24
    {-c, -c, -c},                                                                             // 25
};

const float part::normals[vertex_count][3] = {
    {1, 0, 0},   {-1, 0, 0}, {0, 1, 0},   {0, -1, 0},  {0, 0, 1},    {0, 0, -1}, {h, h, 0},
    {h, -h, 0},  {-h, h, 0}, {-h, -h, 0}, {h, 0, h},   {h, 0, -h},   {-h, 0, h}, {-h, 0, -h},
    {0, h, h},   {0, h, -h}, {0, -h, h},  {0, -h, -h}, {t, t, t},    {t, t, -t}, {t, -t, t},
    {t, -t, -t}, {-t, t, t}, {-t, t, -t}, {-t, -t, t}, {-t, -t, -t},
};

// Per cube face, its four corners; each quad runs corner, edge, face point, edge.
const std::int32_t part::faces[face_count][4] = {
    // z = +1
    {24, 16, 4, 12},
    {20, 10, 4, 16},
    {18, 14, 4, 10},
    {22, 12, 4, 14},
    // z = -1
    {25, 13, 5, 17},
    {23, 15, 5, 13},
    {19, 11, 5, 15},
    {21, 17, 5, 11},
    // y = -1
    {24, 9, 3, 16},
    {25, 17, 3, 9},
    {21, 7, 3, 17},
    {20, 16, 3, 7},
    // y = +1
    {22, 14, 2, 8},
    {18, 6, 2, 14},
    {19, 15, 2, 6},
    {23, 8, 2, 15},
    // x = +1
    {20, 7, 0, 10},
    {21, 11, 0, 7},
    {19, 6, 0, 11},
    {18, 10, 0, 6},
    // x = -1
    {24, 12, 1, 9},
    {22, 8, 1, 12},
    {23, 13, 1, 8},
    {25, 9, 1, 13},
};

void part::sdraw() {
  for (const std::int32_t* face : faces) {
    glBegin(GL_POLYGON);
    for (int k = 0; k < 4; ++k) {
      glNormal3fv(normals[face[k]]);
      glVertex3fv(positions[face[k]]);
    }
    glEnd();
  }
}

namespace {

// Each quad split as the driver splits a polygon: v1 v2 v0, v2 v3 v0.
constexpr int corners_of_split[2][3] = {{1, 2, 0}, {2, 3, 0}};

// The 24 quads as 48 triangles in one batch, so the list draws the very pixels sdraw draws, at a
// fraction of the cost: one primitive per particle instead of 24.
void triangles() {
  glBegin(GL_TRIANGLES);
  for (const std::int32_t* face : part::faces)
    for (const auto& split : corners_of_split)
      for (int k : split) {
        glNormal3fv(part::normals[face[k]]);
        glVertex3fv(part::positions[face[k]]);
      }
  glEnd();
}

}  // namespace

namespace {

// A triangle counts as facing away from an eye direction only this far past edge-on (the cosine of
// the angle between its outward normal and the direction): nearer edge-on, rounding of where its
// corners fall on the window could turn it, so it is kept and the driver culls it as before.
constexpr float away = -0.1f;

// The cell of a direction: the cube face its largest component points to, then a square of that face;
// -1 for no direction.
int cell_of(float x, float y, float z) {
  const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  int axis;
  float major, a, b;
  if (ax >= ay && ax >= az) {
    axis = 0, major = x, a = y, b = z;
  } else if (ay >= az) {
    axis = 1, major = y, a = z, b = x;
  } else {
    axis = 2, major = z, a = x, b = y;
  }
  if (major == 0) return -1;  // no direction: the whole model
  const float m = std::fabs(major);
  auto square = [&](float v) {
    return std::clamp(static_cast<int>((v / m + 1) * 0.5f * part::cells_across), 0, part::cells_across - 1);
  };
  return ((axis * 2 + (major < 0 ? 1 : 0)) * part::cells_across + square(a)) * part::cells_across + square(b);
}

// Whether the triangle faces away from every eye direction of the cell. The cell's directions are the
// cone spanned by its four corner directions, so a linear test true at all four holds across it; an
// eye anywhere in that direction, at any distance, then sees the triangle from behind, since the
// model's centre lies on its inner side.
bool faces_away(const float* a, const float* b, const float* c, int cell) {
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (float& k : n) k /= length;
  const int face = cell / (part::cells_across * part::cells_across);
  const int square = cell % (part::cells_across * part::cells_across);
  const int axis = face / 2;
  const float major = face % 2 == 0 ? 1.0f : -1.0f;
  for (int corner = 0; corner < 4; ++corner) {
    const float a_edge = -1 + 2.0f * (square / part::cells_across + (corner & 1)) / part::cells_across;
    const float b_edge = -1 + 2.0f * (square % part::cells_across + (corner >> 1)) / part::cells_across;
    float d[3];
    // The same axis order as cell_of: x (y, z), y (z, x), z (x, y).
    d[axis] = major;
    d[(axis + 1) % 3] = a_edge;
    d[(axis + 2) % 3] = b_edge;
    const float cosine =
        (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (cosine >= away) return false;
  }
  return true;
}

std::uint32_t facing_dl = 0;  // the first of part::cell_count lists
bool facing_wanted = true;
std::array<int, part::cell_count> facing_count{};

}  // namespace

void part::gen_dl() {
  part_dl = glGenLists(1);
  glNewList(part_dl, GL_COMPILE);
  triangles();
  glEndList();
  facing_dl = glGenLists(cell_count);
  if (facing_dl != 0)
    for (int cell = 0; cell < cell_count; ++cell) {
      glNewList(facing_dl + cell, GL_COMPILE);
      glBegin(GL_TRIANGLES);
      facing_count[cell] = 0;
      for (const std::int32_t* face : faces)
        for (const auto& split : corners_of_split) {
          const int i = face[split[0]], j = face[split[1]], k = face[split[2]];
          if (faces_away(positions[i], positions[j], positions[k], cell)) continue;
          ++facing_count[cell];
          for (int corner : {i, j, k}) {
            glNormal3fv(normals[corner]);
            glVertex3fv(positions[corner]);
          }
        }
      glEnd();
      glEndList();
    }
  std::cout << " loaded part " << part_dl << std::endl;
}

void part::dldraw() {
  if (part_dl != 0)
    glCallList(part_dl);
  else
    sdraw();
}

void part::use_facing(bool on) { facing_wanted = on; }

void part::dldraw_facing(float x, float y, float z) {
  const int cell = cell_of(x, y, z);
  if (facing_dl != 0 && facing_wanted && cell >= 0)
    glCallList(facing_dl + static_cast<std::uint32_t>(cell));
  else
    dldraw();
}

int part::facing_triangles(float x, float y, float z) {
  const int cell = cell_of(x, y, z);
  return facing_dl != 0 && cell >= 0 ? facing_count[cell] : 2 * face_count;
}

void part::draw() { dldraw(); }

}  // namespace models
