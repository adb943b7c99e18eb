// cube.cpp: six quads, twice: black walls for play, a painted box for looking at the level's shape.
#include "world/cube.h"

#include <GL/gl.h>

#include <algorithm>

#include "base/tweak.h"

namespace drennik {

namespace {

// Draws the unit cube in two forms: plain with normals, built from quad, and coloured with a shade
// per corner. gen_dl records each immediate routine into its own list; draw and draw_colored
// replay that list, or run the routine directly while its handle is 0. The order of Side is also
// the row order of normals and face_corners, so all three must change together.
enum Side { left_side, right_side, bottom_side, top_side, back_side, front_side };

constexpr GLfloat normals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

void quad(Side side) {
  glBegin(GL_QUADS);
  glNormal3fv(normals[side]);
  for (const std::int32_t* corner : Cube::face_corners[side]) glVertex3i(corner[0], corner[1], corner[2]);
  glEnd();
}

// Faces are numbered as in Side; a number outside 0 to 4 gets the front colour.
C3_tpl<int> base_color(int face) {
  switch (face) {
    case 0:
      return Tweak::cube_left_color();
    case 1:
      return Tweak::cube_right_color();
    case 2:
      return Tweak::cube_bottom_color();
    case 3:
      return Tweak::cube_top_color();
    case 4:
      return Tweak::cube_back_color();
    default:
      return Tweak::cube_front_color();
  }
}

}  // namespace

void Cube::front() { quad(front_side); }
void Cube::back() { quad(back_side); }
void Cube::left() { quad(left_side); }
void Cube::right() { quad(right_side); }
void Cube::top() { quad(top_side); }
void Cube::bottom() { quad(bottom_side); }

void Cube::draw_immediate() {
  back();
  left();
  right();
  bottom();
  top();
  front();
}

C3_tpl<int> Cube::corner_color(int face, int corner) { return darken(base_color(face), corner); }

// Base (25, 100, 5) at corner 2 loses 20 and gives (5, 80, 0). The floor at 0 keeps the cast to
// GLubyte from wrapping a negative component.
C3_tpl<int> Cube::darken(C3_tpl<int> base, int corner) {
  const int darker = 10 * corner;
  return {std::max(0, base.x - darker), std::max(0, base.y - darker), std::max(0, base.z - darker)};
}

void Cube::draw_colored_immediate() {
  glBegin(GL_QUADS);
  for (int face = 0; face < 6; ++face)
    for (int corner = 0; corner < 4; ++corner) {
      const C3_tpl<int> color = corner_color(face, corner);
      const C3_tpl<float>& v = vertices[faceindices[face][corner] - 1];
      glColor3ub(static_cast<GLubyte>(color.x), static_cast<GLubyte>(color.y), static_cast<GLubyte>(color.z));
      glVertex3f(v.x, v.y, v.z);
    }
  glEnd();
}

void Cube::gen_dl() {
  if (dl != 0) return;
  dl = glGenLists(1);
  glNewList(dl, GL_COMPILE);
  // dl is already set, so calling draw() here would record a call to this same list instead of the
  // quads.
  draw_immediate();
  glEndList();
  dlc = glGenLists(1);
  glNewList(dlc, GL_COMPILE);
  draw_colored_immediate();
  glEndList();
}

void Cube::draw() {
  if (dl != 0)
    glCallList(dl);
  else
    draw_immediate();
}

void Cube::draw_colored() {
  if (dlc != 0)
    glCallList(dlc);
  else
    draw_colored_immediate();
}

}  // namespace drennik
