// layer_matrix.cpp: the modelview's stack and products in the layer, the projection's in the emulation.
#define WEB_GL_LAYER_ITSELF
#include "web/layer_matrix.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "web/layer_batch.h"
#include "web/layer_state.h"

namespace web::layer {

// m = m * b, both column-major.
void multiply(float* m, const float* b) {
  // The product is built aside because each element needs values of m that writing in place would
  // already have changed.
  float r[16];
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k)
      r[c * 4 + k] =
          m[k] * b[c * 4] + m[4 + k] * b[c * 4 + 1] + m[8 + k] * b[c * 4 + 2] + m[12 + k] * b[c * 4 + 3];
  std::copy(r, r + 16, m);
}

void matrix(Matrixop op, const float* a) {
  State& s = state();
  // Each operation returns from this branch, so the code below it works on the modelview alone.
  if (s.matrix_mode != GL_MODELVIEW) {
    draw_batch();
    switch (op) {
      case Matrixop::push:
        return glPushMatrix();
      case Matrixop::pop:
        return glPopMatrix();
      case Matrixop::identity:
        return glLoadIdentity();
      case Matrixop::translate:
        return glTranslatef(a[0], a[1], a[2]);
      case Matrixop::scale:
        return glScalef(a[0], a[1], a[2]);
      case Matrixop::rotate:
        return glRotatef(a[0], a[1], a[2], a[3]);
      case Matrixop::multiply:
        return glMultMatrixf(a);
    }
  }
  // Dropped for each operation, even those that leave the normals alone; know_normals() works the
  // inverse out again when next needed.
  s.normal_known = false;
  float* m = s.modelview;
  switch (op) {
    case Matrixop::push: {
      std::array<float, 16> saved;
      std::copy(m, m + 16, saved.begin());
      s.modelview_stack.push_back(saved);
      break;
    }
    case Matrixop::pop:
      // A pop with nothing pushed leaves the modelview as it is.
      if (s.modelview_stack.empty()) return;
      std::copy(s.modelview_stack.back().begin(), s.modelview_stack.back().end(), m);
      s.modelview_stack.pop_back();
      break;
    case Matrixop::identity:
      // The diagonal of a 4 x 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
      for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
      break;
    case Matrixop::translate:
      // Multiplying by a translation on the right changes only the last column, so the other three
      // can be read while it is written. From the identity, a move by (2, 3, 4) leaves 2, 3, 4 in
      // m[12] to m[14].
      for (int k = 0; k < 4; ++k) m[12 + k] += m[k] * a[0] + m[4 + k] * a[1] + m[8 + k] * a[2];
      break;
    case Matrixop::scale:
      // Each of the first three columns is multiplied by its own factor; the translation column
      // stays.
      for (int k = 0; k < 4; ++k) m[k] *= a[0], m[4 + k] *= a[1], m[8 + k] *= a[2];
      break;
    case Matrixop::rotate: {
      // As glRotate: about the unit axis, in degrees.
      float x = a[1], y = a[2], z = a[3];
      const float length = std::sqrt(x * x + y * y + z * z);
      // An axis of no length has no direction and would divide by zero, so the matrix is left
      // unchanged.
      if (length == 0) return;
      x /= length, y /= length, z /= length;
      const float radians = a[0] * 3.14159265358979f / 180.0f;
      const float c = std::cos(radians), sn = std::sin(radians), t = 1 - c;
      // Written column by column. For 90 degrees about z, c is 0 and sn is 1, so r[1] is 1 and
      // r[4] is -1: the x axis turns onto y.
      const float r[16] = {t * x * x + c,
                           t * x * y + sn * z,
                           t * x * z - sn * y,
                           0,
                           t * x * y - sn * z,
                           t * y * y + c,
                           t * y * z + sn * x,
                           0,
                           t * x * z + sn * y,
                           t * y * z - sn * x,
                           t * z * z + c,
                           0,
                           0,
                           0,
                           0,
                           1};
      multiply(m, r);
      break;
    }
    case Matrixop::multiply:
      multiply(m, a);
      break;
  }
}

}  // namespace web::layer

using namespace web::layer;

extern "C" {

void web_glMatrixMode(GLenum mode) {
  State& s = state();
  // Drawn before the mode changes, while the emulation's matrices are still those the batch was
  // gathered under.
  draw_batch();
  s.matrix_mode = mode;
  s.perspective = -1;
  glMatrixMode(mode);
}

void web_glLoadIdentity() {
  record(Op::identity);
  // record() does nothing when no list is being made, and executing is then true, so a plain call
  // only acts. In a list that is only made, the call is recorded and the matrix left alone.
  if (state().executing) matrix(Matrixop::identity, nullptr);
}

void web_glPushMatrix() {
  record(Op::push);
  if (state().executing) matrix(Matrixop::push, nullptr);
}

void web_glPopMatrix() {
  record(Op::pop);
  if (state().executing) matrix(Matrixop::pop, nullptr);
}

void web_glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  record(Op::translate, 0, x, y, z);
  const float a[3] = {x, y, z};
  if (state().executing) matrix(Matrixop::translate, a);
}

void web_glScalef(GLfloat x, GLfloat y, GLfloat z) {
  record(Op::scale, 0, x, y, z);
  const float a[3] = {x, y, z};
  if (state().executing) matrix(Matrixop::scale, a);
}

void web_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  // The angle goes first in both the record and the array, as matrix() reads it from a[0] and the
  // axis from a[1] to a[3].
  record(Op::rotate, 0, angle, x, y, z);
  const float a[4] = {angle, x, y, z};
  if (state().executing) matrix(Matrixop::rotate, a);
}

void web_glMultMatrixf(const GLfloat* m) {
  if (recording()) warn_once("glMultMatrixf");
  matrix(Matrixop::multiply, m);
}

void web_glLoadMatrixf(const GLfloat* m) {
  if (recording()) warn_once("glLoadMatrixf");
  // Loading is done as identity times m, which gives m itself and works for the layer's modelview
  // and the emulation's matrices alike.
  matrix(Matrixop::identity, nullptr);
  matrix(Matrixop::multiply, m);
}

}  // extern "C"
