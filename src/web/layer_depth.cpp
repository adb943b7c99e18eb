// layer_depth.cpp: the walls' depth as pixels never nearer than the GPU's, read back in place of WebGL's.
#define WEB_GL_LAYER_ITSELF
#include "web/layer_depth.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "web/layer_batch.h"
#include "web/layer_state.h"

namespace web::layer {

// The kept depth's vertices in window coordinates with their depth; x of NaN where a corner is not in
// front of the eye (its triangle may be clipped).
void to_window() {
  State& s = state();
  const float* p = s.projection;
  const float half_w = 0.5f * static_cast<float>(s.viewport[2]),
              half_h = 0.5f * static_cast<float>(s.viewport[3]);
  const float left = static_cast<float>(s.viewport[0]), bottom = static_cast<float>(s.viewport[1]);
  s.window.resize(s.depth_vertices.size());
  float* out = s.window.data();
  for (std::size_t i = 0; i < s.depth_vertices.size(); i += 3, out += 3) {
    const float* e = s.depth_vertices.data() + i;
    const float w = p[3] * e[0] + p[7] * e[1] + p[11] * e[2] + p[15];
    if (!(w > 1e-6f)) {
      out[0] = out[1] = out[2] = std::nanf("");
      continue;
    }
    out[0] = left + ((p[0] * e[0] + p[4] * e[1] + p[8] * e[2] + p[12]) / w + 1) * half_w;
    out[1] = bottom + ((p[1] * e[0] + p[5] * e[1] + p[9] * e[2] + p[13]) / w + 1) * half_h;
    out[2] = 0.5f * ((p[2] * e[0] + p[6] * e[1] + p[10] * e[2] + p[14]) / w + 1);
  }
}

// Whether the triangles drawn now go into the walls' depth (see read_depth): only those whose every
// pixel writes the depth the layer works out. Leaving others out is always safe (it leaves the
// layer's depth farther); the one way of drawing that could write farther ends the record.
bool records_depth() {
  State& s = state();
  // Not while the reads are not given: this frame's will not be.
  const Judge& j = s.judge;
  const bool given = j.always || j.phase == Judge::with || (j.phase == Judge::steady && j.pays);
  return given && s.depth == Depth::recording && s.caps[cap_index(GL_DEPTH_TEST)] && s.depth_mask &&
         s.filled && !s.caps[cap_index(GL_ALPHA_TEST)] && !s.caps[cap_index(GL_SCISSOR_TEST)] &&
         !s.caps[cap_index(GL_POLYGON_OFFSET_FILL)] && !s.texturing() && s.viewport[2] > 0 &&
         s.viewport[3] > 0;
}

// The batch's triangles, when they write depth, kept in eye space for the walls' depth: a copy, made
// into pixels only if the game reads depth.
void keep_depth() {
  State& s = state();
  if (s.batch_kind != GL_TRIANGLES || !records_depth() || !perspective()) return;
  const auto base = static_cast<std::uint32_t>(s.depth_vertices.size() / 3);
  for (const Eyevertex& v : s.batch)
    s.depth_vertices.insert(s.depth_vertices.end(), v.position, v.position + 3);
  for (std::uint16_t i : s.batch_index) s.depth_index.push_back(base + i);
}

// One triangle's depth on the window into the layer's depth buffer. The GPU snaps corners to a grid
// of subpixels and works depth out in single precision: a pixel is taken as covered only when its
// centre lies well inside, and its depth is put a little farther than the GPU's could be, so that
// the buffer is never nearer than the real one (a particle judged hidden by it is hidden). Only the
// triangles facing the eye are made: leaving one out only leaves its pixels farther.
void raster_depth(const float* ta, const float* tb, const float* tc) {
  State& s = state();
  for (int k = 0; k < 3; ++k)
    if (std::isnan(ta[k]) || std::isnan(tb[k]) || std::isnan(tc[k])) return;
  const double x[3] = {ta[0], tb[0], tc[0]}, y[3] = {ta[1], tb[1], tc[1]};
  const double z[3] = {ta[2], tb[2], tc[2]};
  const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (!(area > 1e-9)) return;
  // The depth's plane, z0 + dzdx (x - x0) + dzdy (y - y0).
  const double dzdx = ((z[1] - z[0]) * (y[2] - y[0]) - (z[2] - z[0]) * (y[1] - y[0])) / area;
  const double dzdy = ((x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0])) / area;
  constexpr double inside = 1.0 / 16;  // pixels, beyond any snapping of the corners
  const double farther = (std::fabs(dzdx) + std::fabs(dzdy)) * inside + 1e-6;
  // The edges as a x + b y + c, in pixels from the edge, positive inside the (counter-clockwise)
  // triangle.
  double a[3], b[3], c[3], over_a[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const double dx = x[j] - x[i], dy = y[j] - y[i];
    const double length = std::sqrt(dx * dx + dy * dy);
    a[i] = -dy / length, b[i] = dx / length, c[i] = -(a[i] * x[i] + b[i] * y[i]);
    over_a[i] = std::fabs(a[i]) < 1e-12 ? 0 : 1 / a[i];
  }
  const int vx = s.viewport[0], vy = s.viewport[1], vw = s.viewport[2], vh = s.viewport[3];
  const int row_from = std::max(vy, static_cast<int>(std::ceil(std::min({y[0], y[1], y[2]}) - 0.5)));
  const int row_to = std::min(vy + vh - 1, static_cast<int>(std::floor(std::max({y[0], y[1], y[2]}) - 0.5)));
  // In the read's own units (depth 1 is 2^32 - 1), stepped as integers from each row's start worked
  // out in double: a row's steps stray by a unit each at most, far less than the margin added.
  constexpr double units = 4294967295.0;
  const std::int64_t step = static_cast<std::int64_t>(std::ceil(dzdx * units)) + 1;
  for (int row = row_from; row <= row_to; ++row) {
    const double yc = row + 0.5;
    double left = vx, right = vx + vw;
    bool empty = false;
    for (int e = 0; e < 3 && !empty; ++e) {
      const double rest = inside - b[e] * yc - c[e];  // inside where a x >= rest
      if (over_a[e] == 0)
        empty = rest > 0;
      else if (a[e] > 0)
        left = std::max(left, rest * over_a[e]);
      else
        right = std::min(right, rest * over_a[e]);
    }
    if (empty) continue;
    const int from = std::max(vx, static_cast<int>(std::ceil(left - 0.5)));
    const int to = std::min(vx + vw - 1, static_cast<int>(std::floor(right - 0.5)));
    if (from > to) continue;
    std::uint32_t* line =
        s.depth_pixels.data() + static_cast<std::size_t>(row - vy) * static_cast<std::size_t>(vw);
    std::int64_t depth = static_cast<std::int64_t>(
        std::ceil((z[0] + dzdx * (from + 0.5 - x[0]) + dzdy * (yc - y[0]) + farther) * units));
    const std::int64_t last = depth + step * (to - from);
    if (std::min(depth, last) >= 0 && std::max(depth, last) <= 0xffffffff) {
      // The row lies within the depth's range at both ends, and so all along it.
      for (int column = from; column <= to; ++column, depth += step)
        line[column - vx] = std::min(line[column - vx], static_cast<std::uint32_t>(depth));
      continue;
    }
    for (int column = from; column <= to; ++column, depth += step) {
      const auto value =
          static_cast<std::uint32_t>(std::min<std::int64_t>(0xffffffff, std::max<std::int64_t>(0, depth)));
      line[column - vx] = std::min(line[column - vx], value);
    }
  }
}

// The walls' depth over the rectangle, rows from the bottom, as the GPU would give it or farther.
void read_depth(GLint x, GLint y, GLsizei w, GLsizei h, std::uint32_t* out) {
  State& s = state();
  const int vx = s.viewport[0], vy = s.viewport[1], vw = s.viewport[2], vh = s.viewport[3];
  const auto cleared = static_cast<std::uint32_t>(std::ceil(s.clear_depth * 4294967295.0));
  s.depth_pixels.assign(static_cast<std::size_t>(vw) * static_cast<std::size_t>(vh), cleared);
  to_window();
  const float* corners = s.window.data();
  const std::vector<std::uint32_t>& index = s.depth_index;
  for (std::size_t i = 0; i + 2 < index.size(); i += 3)
    raster_depth(corners + 3 * index[i], corners + 3 * index[i + 1], corners + 3 * index[i + 2]);
  for (GLsizei row = 0; row < h; ++row) {
    std::uint32_t* line = out + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
    std::fill(line, line + w, cleared);
    const int py = y + row - vy;
    if (py < 0 || py >= vh) continue;
    // The columns the viewport holds, copied as they are.
    const int from = std::max(x, vx), to = std::min(x + w, vx + vw);
    if (from >= to) continue;
    const std::uint32_t* kept =
        s.depth_pixels.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(vw);
    std::copy(kept + (from - vx), kept + (to - vx), line + (from - x));
  }
  s.depth = Depth::read;
}

// Whether this frame's read of depth is answered (see Judge); a read not answered fails, and the game
// then draws every particle in view.
bool gives_depth() {
  Judge& j = state().judge;
  j.asked = true;
  if (j.always) return true;
  if (j.phase == Judge::steady && ++j.asks >= trial_every) j.phase = Judge::without, j.asks = 0;
  if (j.phase == Judge::without) return false;
  return j.phase == Judge::with || j.pays;
}

// At the frame's end: a trial's frame counted.
void judge_frame() {
  Judge& j = state().judge;
  if (j.asked && j.phase == Judge::without) {
    j.drawn_without = j.drawn;
    j.phase = Judge::with;
  } else if (j.asked && j.phase == Judge::with) {
    j.pays = j.drawn + pays_from <= j.drawn_without;
    j.phase = Judge::steady;
  }
  j.asked = false;
  j.drawn = 0;
}

}  // namespace web::layer

namespace web {

void always_give_depth(bool on) { layer::state().judge.always = on; }

}  // namespace web

using namespace web::layer;

extern "C" {

// WebGL reads back colours only: depth comes from the layer's own buffer of the walls (see
// raster_depth), as unsigned ints; any other depth read is refused as GL refuses a format it cannot
// read, and so is a second read before depth is cleared again.
void web_glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, GLvoid* p) {
  State& s = state();
  draw_batch();
  if (f == GL_DEPTH_COMPONENT && t == GL_UNSIGNED_INT && s.depth == Depth::recording && w >= 0 && h >= 0 &&
      gives_depth()) {
    read_depth(x, y, w, h, static_cast<std::uint32_t*>(p));
    return;
  }
  if (f == GL_DEPTH_COMPONENT || f == GL_STENCIL_INDEX) {
    if (s.error == GL_NO_ERROR) s.error = f == GL_DEPTH_COMPONENT ? GL_INVALID_OPERATION : GL_INVALID_ENUM;
    return;
  }
  glReadPixels(x, y, w, h, f, t, p);
}

void web_glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  State& s = state();
  draw_batch();
  s.viewport[0] = x, s.viewport[1] = y, s.viewport[2] = w, s.viewport[3] = h;
  // Depth drawn so far was drawn for the old viewport's pixels.
  if (s.depth == Depth::recording) s.depth = Depth::unknown;
  glViewport(x, y, w, h);
}

void web_glClear(GLbitfield mask) {
  State& s = state();
  draw_batch();
  if (mask & GL_DEPTH_BUFFER_BIT) {
    // A clear held to a scissor box leaves depth the layer does not know.
    s.depth = s.caps[cap_index(GL_SCISSOR_TEST)] ? Depth::unknown : Depth::recording;
    s.depth_vertices.clear();
    s.depth_index.clear();
  }
  glClear(mask);
}

void web_glClearDepth(GLclampd depth) {
  State& s = state();
  draw_batch();
  s.clear_depth = std::min(1.0, std::max(0.0, static_cast<double>(depth)));
  glClearDepth(depth);
}

// The walls' depth is followed for the tests that keep the nearest only.
void web_glDepthFunc(GLenum func) {
  State& s = state();
  draw_batch();
  if (func != GL_LESS && func != GL_LEQUAL) s.depth = Depth::unknown;
  glDepthFunc(func);
}

}  // extern "C"
