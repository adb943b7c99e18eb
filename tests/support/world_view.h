// world_view.h: a camera for the block-world drawing tests, and where a world point lands on screen.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "support/gl_fixture.h"
#include "math/c3_tpl.h"
#include "world/cube.h"
#include "world/frustum.h"

namespace worldtest {

// The game's blue sky, so the cube's black stands out.
constexpr float sky_r = 0.0f, sky_g = 0.0f, sky_b = 1.0f;
inline const C3_tpl<int> sky(0, 0, 255);
inline const C3_tpl<int> black(0, 0, 0);
inline const C3_tpl<int> white(255, 255, 255);

// Clears to the sky and looks from eye to target with a 60 degree view; the frustum follows.
inline void look(C3_tpl<float> eye, C3_tpl<float> target, float far_plane = 1000.0f) {
  testgl::clear(sky_r, sky_g, sky_b);
  glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(60.0, double(testgl::width) / testgl::height, 1.0, far_plane);
  glMatrixMode(GL_MODELVIEW);
  gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0, 1, 0);
  Frustum::instance()->calculate();
  Frustum::instance()->stat_reset();
  drennik::Cube::gen_dl();
}

// The window pixel (OpenGL rows) a world point is drawn at with the current matrices.
inline C3_tpl<int> on_screen(C3_tpl<float> world) {
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble x = 0, y = 0, z = 0;
  gluProject(world.x, world.y, world.z, model, projection, viewport, &x, &y, &z);
  return C3_tpl<int>(static_cast<int>(x), static_cast<int>(y), 0);
}

inline C3_tpl<int> seen(C3_tpl<float> world) {
  const C3_tpl<int> at = on_screen(world);
  return testgl::pixel(at.x, at.y);
}

// The whole back buffer, to tell whether anything at all changed.
inline std::vector<unsigned char> frame() {
  std::vector<unsigned char> rgb(testgl::width * testgl::height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, testgl::width, testgl::height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

}  // namespace worldtest
