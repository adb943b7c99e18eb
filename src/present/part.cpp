// part.cpp: 26 points and 24 quads; normals are the points pushed out to the unit sphere, one per point.
#include "present/part.h"

#include <GL/gl.h>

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

// The 24 quads as 48 triangles in one batch, each quad split as the driver splits a polygon
// (v1 v2 v0, v2 v3 v0), so the list draws the very pixels sdraw draws, at a fraction of the cost:
// one primitive per particle instead of 24.
void triangles() {
  glBegin(GL_TRIANGLES);
  for (const std::int32_t* face : part::faces)
    for (int k : {1, 2, 0, 2, 3, 0}) {
      glNormal3fv(part::normals[face[k]]);
      glVertex3fv(part::positions[face[k]]);
    }
  glEnd();
}

}  // namespace

void part::gen_dl() {
  part_dl = glGenLists(1);
  glNewList(part_dl, GL_COMPILE);
  triangles();
  glEndList();
  std::cout << " loaded part " << part_dl << std::endl;
}

void part::dldraw() {
  if (part_dl != 0)
    glCallList(part_dl);
  else
    sdraw();
}

void part::draw() { dldraw(); }

}  // namespace models
