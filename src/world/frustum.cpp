// frustum.cpp: planes pulled straight out of projection x modelview, unnormalised, so no square roots.
#include "world/frustum.h"

#include <GL/gl.h>

#include <iostream>
#include <sstream>

#include "math/matrix4_tpl.h"

namespace {
// Holds the clip planes of the current view and tests points against them. changed marks them
// stale, and calculate_if then rebuilds them from the GL matrices, so the camera's matrices must
// be loaded before it runs. Drawing code reaches the one shared object through instance and adds
// to its counters.
Frustum* _frustum_ = nullptr;
}

Frustum* Frustum::instance() {
  // Never freed: drawing walks may ask for it until the very end of the run.
  if (!_frustum_) _frustum_ = new Frustum();
  return _frustum_;
}

Frustum::Frustum() = default;

void Frustum::calculate() {
  Matrix4_tpl<float> modelview;
  Matrix4_tpl<float> projection;
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
  glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
  // Modelview first, then projection: the planes then apply to points as they are before the
  // modelview transform.
  modelview.concatenate(projection);
  for (int side = 0; side < 6; ++side) planes[side] = modelview.extract_plane(static_cast<C::side>(side));
}

void Frustum::calculate_if() {
  if (!outdated) return;
  calculate();
  outdated = false;
}

void Frustum::changed() { outdated = true; }

// The margin is measured in the plane's own scale: with plane (2, 0, 0, 0), r = 4 accepts x down
// to -2.
bool Frustum::test_point(C3_tpl<float> p, float r) const {
  for (const C4_tpl<float>& plane : planes)
    if (plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w < -r) return false;
  return true;
}

bool Frustum::test(Box3_tpl<float> b) const {
  const C3_tpl<float> lo = b.min;
  const C3_tpl<float> hi = b.max;
  const C3_tpl<float> corners[8] = {
      {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z},
      {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, hi.z},
  };
  // One passing corner settles it; false means each corner failed some plane even with the margin.
  for (const C3_tpl<float>& corner : corners)
    if (test_point(corner, 15.0f)) return true;
  return false;
}

std::string Frustum::tostring() const {
  std::ostringstream out;
  out.precision(4);
  for (const C4_tpl<float>& plane : planes) out << plane << '\n';
  return out.str();
}

// Counts add up over successive walks until this runs, so call it before the drawing to be
// measured.
void Frustum::stat_reset() {
  drawn_count = 0;
  notdrawn_count = 0;
}

void Frustum::stat_print() const { stat_print(std::cout); }

void Frustum::stat_print(std::ostream& out) const {
  out << "frustum: drawn: " << drawn_count << "  notdrawn: " << notdrawn_count << std::endl;
}
