// wall_depth.cpp: one depth read-back a frame, 8 x 8 tiles kept at their farthest, boxes judged by
// their nearest corner against every tile under them, and against the pixels of a tile that is not
// wholly in front.
#include "present/wall_depth.h"

#include <algorithm>
#include <cmath>

namespace drennik {

namespace {

bool reads_wanted = true;

constexpr double depth_scale = 4294967295.0;  // the read-back's unsigned ints for depth 1
// Corners this close to the eye plane, or behind it, may be clipped: such a box counts as seen.
constexpr double nearest_w = 1e-3;

}  // namespace

void Walldepth::use_reads(bool on) { reads_wanted = on; }

bool Walldepth::read() {
  valid = false;
  if (!reads_wanted) return false;
  GLint bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  if (bits <= 0) return false;
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] <= 0 || viewport[3] <= 0) return false;
  if (viewport[2] != width || viewport[3] != height) {
    // Only a change of window size makes new storage.
    width = viewport[2];
    height = viewport[3];
    tiles_across = (width + tile - 1) / tile;
    tiles_down = (height + tile - 1) / tile;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    farthest.assign(static_cast<size_t>(tiles_across) * tiles_down, 0);
  }
  // Errors already pending are not the read's.
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(viewport[0], viewport[1], width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, pixels.data());
  if (glGetError() != GL_NO_ERROR) return false;

  GLfloat projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += double(projection[k * 4 + row]) * double(modelview[column * 4 + k]);
      clip[column * 4 + row] = sum;
    }
  GLdouble range[2] = {0, 1};
  glGetDoublev(GL_DEPTH_RANGE, range);
  depth_near = range[0];
  depth_far = range[1];
  // A fragment's depth is rounded to the buffer's bits and worked out in single precision: a few steps
  // of either, so that a fragment that would pass is never taken for hidden.
  const double step = std::ldexp(1.0, -std::min<GLint>(bits, 24));
  margin = 4 * step;
  keep_farthest();
  valid = true;
  return true;
}

void Walldepth::keep_farthest() {
  std::fill(farthest.begin(), farthest.end(), 0u);
  for (int y = 0; y < height; ++y) {
    const GLuint* row = &pixels[static_cast<size_t>(y) * width];
    GLuint* tiles = &farthest[static_cast<size_t>(y / tile) * tiles_across];
    for (int x = 0; x < width; x += tile) {
      const int end = std::min(x + tile, width);
      GLuint far = tiles[x / tile];
      for (int i = x; i < end; ++i) far = std::max(far, row[i]);
      tiles[x / tile] = far;
    }
  }
}

bool Walldepth::pixels_nearer(int left, int right, int bottom, int top, double behind) const {
  for (int y = bottom; y <= top; ++y) {
    const GLuint* row = &pixels[static_cast<size_t>(y) * width];
    for (int x = left; x <= right; ++x)
      if (double(row[x]) >= behind) return false;
  }
  return true;
}

bool Walldepth::hidden(const Box3_tpl<float>& box) const {
  if (!valid) return false;
  double min_x = 1e30, max_x = -1e30, min_y = 1e30, max_y = -1e30, nearest = 1e30;
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                         (corner & 4) ? box.max.z : box.min.z};
    double c[4];
    for (int row = 0; row < 4; ++row)
      c[row] = clip[row] * p[0] + clip[4 + row] * p[1] + clip[8 + row] * p[2] + clip[12 + row];
    if (c[3] < nearest_w || c[2] < -c[3]) return false;
    const double x = viewport[0] + (c[0] / c[3] + 1) * 0.5 * width;
    const double y = viewport[1] + (c[1] / c[3] + 1) * 0.5 * height;
    const double z = depth_near + (c[2] / c[3] + 1) * 0.5 * (depth_far - depth_near);
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
    nearest = std::min(nearest, z);
  }
  // Pixels whose centres the rectangle can reach, within the window.
  const int left = std::max(0, static_cast<int>(std::floor(min_x)) - viewport[0]);
  const int right = std::min(width - 1, static_cast<int>(std::floor(max_x)) - viewport[0]);
  const int bottom = std::max(0, static_cast<int>(std::floor(min_y)) - viewport[1]);
  const int top = std::min(height - 1, static_cast<int>(std::floor(max_y)) - viewport[1]);
  if (left > right || bottom > top) return true;  // nowhere in the window
  const double behind = (nearest - margin) * depth_scale;
  if (behind <= 0) return false;
  // A tile's farthest depth answers for all of it at once; where it does not, the box may still lie
  // behind every pixel of the tile it covers, as where its rectangle crosses a wall's edge.
  for (int ty = bottom / tile; ty <= top / tile; ++ty)
    for (int tx = left / tile; tx <= right / tile; ++tx)
      if (double(farthest[static_cast<size_t>(ty) * tiles_across + tx]) >= behind &&
          !pixels_nearer(std::max(left, tx * tile), std::min(right, tx * tile + tile - 1),
                         std::max(bottom, ty * tile), std::min(top, ty * tile + tile - 1), behind))
        return false;
  return true;
}

}  // namespace drennik
