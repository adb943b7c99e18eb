// wall_depth.h: the walls' depth read back once a frame, kept per pixel and as the farthest of each
// 8 x 8 tile, so that a particle behind the walls over all of its screen rectangle can be left undrawn.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "math/box3_tpl.h"

namespace drennik {

class Walldepth {
 public:
  static constexpr int tile = 8;

  // Off: read() answers false, as on a driver whose depth read-back fails; the plain path then.
  static void use_reads(bool on);

  // Reads the depth buffer as the walls left it, with the camera and projection current. False, and
  // nothing counts as hidden, when the buffer has no depth or the read fails.
  bool read();
  // True when the box (world units) lies behind the walls over every pixel its screen rectangle touches:
  // none of its fragments could pass the depth test. A box reaching the near plane is never hidden.
  bool hidden(const Box3_tpl<float>& box) const;

 private:
  std::vector<GLuint> pixels;
  std::vector<GLuint> farthest;  // per tile, rows of tiles from the bottom
  int width = 0, height = 0, tiles_across = 0, tiles_down = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  double clip[16] = {};  // projection times model-view, column-major as OpenGL keeps them
  double depth_near = 0, depth_far = 1;
  double margin = 0;  // in depth units: more than the rounding of a fragment's depth
  bool valid = false;

  void keep_farthest();
  // Whether every pixel of the rectangle (inclusive, window pixels) is nearer than the depth.
  bool pixels_nearer(int left, int right, int bottom, int top, double behind) const;
};

}  // namespace drennik
