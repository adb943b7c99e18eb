// overlay.cpp: drawing in window pixels over the 3D picture: the 2D bracket, bars and the crosshair.
#include "present/overlay.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "base/config.h"

namespace drennik {

void ortho2d(float w, float h) {
  // Only w is tested: a zero w replaces both sizes, so an h passed with it is ignored.
  if (w == 0) {
    w = static_cast<float>(Config::dx());
    h = static_cast<float>(Config::dy());
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  // Both matrices are saved here and restored in ortho2d_off, so the two calls must be paired.
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0, w, h, 0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void ortho2d_off() {
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// With y down these corners run clockwise on screen, a back face by OpenGL's default, so face
// culling must be off.
void bar(C3_tpl<int> pos, C3_tpl<int> size) {
  glBegin(GL_QUADS);
  glVertex2i(pos.x, pos.y);
  glVertex2i(pos.x + size.x, pos.y);
  glVertex2i(pos.x + size.x, pos.y + size.y);
  glVertex2i(pos.x, pos.y + size.y);
  glEnd();
}

void dim_band(C3_tpl<int> pos, C3_tpl<int> size) {
  const C3_tpl<int> margin(dim_band_margin, dim_band_margin, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 1 - dim_band_shows);
  // Twice the margin keeps the text centred: a 100 by 16 box at (10, 20) gives 106 by 22 at (7,
  // 17).
  bar(pos - margin, size + margin * 2);
  glDisable(GL_BLEND);
}

void crosshair() {
  static GLuint dl = 0;
  if (dl) {
    glCallList(dl);
    return;
  }
  dl = glGenLists(1);
  // Compiling and executing together makes the first call draw too; later calls replay the list.
  glNewList(dl, GL_COMPILE_AND_EXECUTE);
  glBegin(GL_LINES);
  glVertex2i(320, 226);
  glVertex2i(320, 236);
  glVertex2i(320, 254);
  glVertex2i(320, 244);
  glVertex2i(306, 240);
  glVertex2i(316, 240);
  glVertex2i(334, 240);
  glVertex2i(324, 240);
  glEnd();
  glEndList();
}

}  // namespace drennik
