// sparks.cpp: the detector's store seen through the game's view from points along the way out.
#include "levelkit/sparks.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "base/tweak.h"

namespace levelkit {

namespace {

float dot(C3_tpl<float> a, C3_tpl<float> b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float norm(C3_tpl<float> a) { return std::sqrt(dot(a, a)); }
C3_tpl<float> cross(C3_tpl<float> a, C3_tpl<float> b) {
  return C3_tpl<float>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The bounds belong to the cube, so an eye exactly on a face still counts as inside.
bool inside_cube(C3_tpl<float> p) {
  const float k = Tweak::blockscale_f();
  return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x <= k && p.y <= k && p.z <= k;
}

// Walks the cells the ray from origin along the unit direction passes, cell by cell, up to reach
// units; true at the first solid one. Stops early once the ray has left the cube for good.
bool meets_solid(const Voxels& cells, C3_tpl<float> origin, C3_tpl<float> direction, float reach) {
  // Everything below is in cell units. The direction has unit length, so t is the distance
  // travelled, in cells.
  const float c = cells.cell();
  const float p[3] = {origin.x / c, origin.y / c, origin.z / c};
  const float v[3] = {direction.x, direction.y, direction.z};
  const float end = reach / c;
  int cell[3], step[3];
  float next[3], delta[3];
  for (int k = 0; k < 3; ++k) {
    cell[k] = static_cast<int>(std::floor(p[k]));
    step[k] = v[k] > 0 ? 1 : (v[k] < 0 ? -1 : 0);
    // delta is the distance between two crossings on an axis, next the distance to the coming one.
    // From 2.25 with direction 0.5 the first crossing is at 0.75 / 0.5 = 1.5, then one every 2. An
    // axis without movement gets infinity and is never chosen.
    delta[k] = step[k] ? 1.0f / std::fabs(v[k]) : INFINITY;
    next[k] = step[k] > 0 ? (cell[k] + 1 - p[k]) / v[k] : (step[k] < 0 ? (p[k] - cell[k]) / -v[k] : INFINITY);
  }
  for (float t = 0; t <= end;) {
    // The origin's own cell is tested first, so an eye in a solid cell sees nothing. Cells outside
    // the grid are asked for too, so at must accept them.
    if (cells.at(cell[0], cell[1], cell[2])) return true;
    // Outside on an axis and not moving back, the ray can never enter again. One that starts
    // outside and heads inward goes on.
    for (int k = 0; k < 3; ++k)
      if ((cell[k] < 0 && step[k] <= 0) || (cell[k] >= cells.n && step[k] >= 0)) return false;
    // Steps over the nearest crossing, one axis at a time. On a tie between x and y, y goes first,
    // so a ray through an edge also tests the cell beside it.
    const int k = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
    t = next[k];
    cell[k] += step[k];
    next[k] += delta[k];
  }
  return false;
}

// The point at distance s along the path; past its end the last run goes on.
C3_tpl<float> point_along(const std::vector<C3_tpl<float>>& path, float s) {
  // Uses up s run by run: with runs of 10 and 4, s = 12 lies 2 into the second, and s = 17 lies 3
  // past its end. The path needs at least one point.
  for (size_t i = 1; i < path.size(); ++i) {
    const C3_tpl<float> run = path[i] - path[i - 1];
    const float length = norm(run);
    if (s <= length || i + 1 == path.size())
      return length > 0 ? path[i - 1] + run * (s / length) : path[i - 1];
    s -= length;
  }
  return path.front();
}

}  // namespace

SparkStore simulate_store(const Sampler& pick, long attempts, unsigned seed) {
  // Must come before the first pick, so that the same seed gives the same store.
  drennik::Random::sseed(seed);
  SparkStore store;
  store.attempts = attempts;
  // The weight comes from attempts, not from particles landed, so lost attempts thin the store as
  // they do in play. 100000 attempts give 3000 / 100000 = 0.03.
  store.weight = attempts > 0 ? store_attempts_alive / static_cast<float>(attempts) : 0;
  Spark spark;
  for (long i = 0; i < attempts; ++i)
    if (detector_attempt(pick, spark.at, spark.normal)) store.sparks.push_back(spark);
  return store;
}

float sparks_in_view(const Voxels& cells, const SparkStore& store, C3_tpl<float> eye,
                     C3_tpl<float> direction) {
  const float length = norm(direction);
  if (length <= 0) return 0;
  const C3_tpl<float> forward = direction * (1.0f / length);
  // The game never looks straight up or down; a view along y keeps -z as its top.
  const C3_tpl<float> up_hint =
      std::fabs(forward.y) > 0.999f ? C3_tpl<float>(0, 0, -1) : C3_tpl<float>(0, 1, 0);
  // Forward, right and up are made perpendicular unit vectors, so the dot products below are plain
  // distances along the camera's axes. Looking along -z, right is +x.
  C3_tpl<float> right = cross(forward, up_hint);
  right = right * (1.0f / norm(right));
  const C3_tpl<float> up = cross(right, forward);
  // Dividing by 360 instead of 180 gives half the angle: 37.5 degrees, with a tangent of about
  // 0.767.
  const float tan_half = std::tan(view_fov_degrees * static_cast<float>(M_PI) / 360.0f);
  const float hair = 1e-3f;
  long seen = 0;
  for (const Spark& s : store.sparks) {
    const C3_tpl<float> to = s.at - eye;
    if (dot(to, s.normal) >= 0) continue;  // the face looks away from the eye
    // Depth is measured along the view axis, not straight to the spark, because the near and far
    // planes are flat. It is positive from here on, as the limits below need.
    const float depth = dot(to, forward);
    if (depth < view_near || depth > view_far) continue;
    // At depth 10 the view reaches about 7.67 up and down and 10.23 to either side. These cheap
    // tests come before the walk through the cells.
    if (std::fabs(dot(to, up)) > depth * tan_half ||
        std::fabs(dot(to, right)) > depth * tan_half * view_aspect)
      continue;
    // The line ends a hair in front of the face, so a face pressed against a solid neighbour hides it.
    const C3_tpl<float> target = s.at + s.normal * hair - eye;
    const float distance = norm(target);
    if (!meets_solid(cells, eye, target * (1.0f / distance), distance)) ++seen;
  }
  // 500 sparks seen at weight 0.03 count as 15, which is below dark_below.
  return static_cast<float>(seen) * store.weight;
}

bool outside_ahead(const Voxels& cells, C3_tpl<float> eye, C3_tpl<float> direction) {
  const float length = norm(direction);
  if (length <= 0) return false;
  // Twice the cube's edge is more than its diagonal (160 against about 139), so a ray from inside
  // gets out before the reach ends.
  return !meets_solid(cells, eye, direction * (1.0f / length), 2 * Tweak::blockscale_f());
}

std::vector<WayView> way_views(const Voxels& cells, const std::vector<C3_tpl<float>>& path) {
  std::vector<WayView> views;
  if (path.size() < 2 || path_length(path) <= 0) return views;
  // The only way out of this loop is the eye leaving the cube. It does so because point_along
  // carries on along the last run past the way's end.
  for (float s = 0;; s += view_spacing) {
    WayView v;
    v.along = s;
    v.eye = point_along(path, s);
    if (!inside_cube(v.eye)) break;
    const C3_tpl<float> ahead = point_along(path, s + view_lookahead) - v.eye;
    v.direction = ahead * (1.0f / norm(ahead));
    v.outside = outside_ahead(cells, v.eye, v.direction);
    views.push_back(v);
  }
  return views;
}

bool view_all_outside(const Voxels& cells, C3_tpl<float> eye, C3_tpl<float> direction) {
  const float length = norm(direction);
  if (length <= 0) return false;
  const C3_tpl<float> forward = direction * (1.0f / length);
  const C3_tpl<float> up_hint =
      std::fabs(forward.y) > 0.999f ? C3_tpl<float>(0, 0, -1) : C3_tpl<float>(0, 1, 0);
  C3_tpl<float> right = cross(forward, up_hint);
  right = right * (1.0f / norm(right));
  const C3_tpl<float> up = cross(right, forward);
  const float tan_half = std::tan(view_fov_degrees * static_cast<float>(M_PI) / 360.0f);
  // 13 by 10 rays from corner to corner of the view.
  constexpr int columns = 13, rows = 10;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      // i = 0, 6 and 12 give -1, 0 and 1 times the half width, so the outermost rays lie on the
      // view's edges. One blocked ray settles the answer.
      const float u = (2.0f * static_cast<float>(i) / (columns - 1) - 1) * tan_half * view_aspect;
      const float v = (2.0f * static_cast<float>(j) / (rows - 1) - 1) * tan_half;
      const C3_tpl<float> ray = forward + right * u + up * v;
      if (meets_solid(cells, eye, ray * (1.0f / norm(ray)), 2 * Tweak::blockscale_f())) return false;
    }
  return true;
}

float blue_stretch(const Voxels& cells, const std::vector<C3_tpl<float>>& path) {
  constexpr float step = 0.25f;
  if (path.size() < 2 || path_length(path) <= 0) return 0;
  float longest = 0, run = 0;
  for (float s = 0;; s += step) {
    const C3_tpl<float> eye = point_along(path, s);
    if (!inside_cube(eye)) break;
    const C3_tpl<float> ahead = point_along(path, s + view_lookahead) - eye;
    // Each sample that passes adds 0.25 and one that fails starts again from 0, so four in a row
    // make a stretch of 1 unit.
    run = view_all_outside(cells, eye, ahead) ? run + step : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

bool sees_outside(const Voxels& cells, C3_tpl<float> p) {
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z) {
        // The zero direction has no length to divide by; leaving it out makes 26 of the 27
        // combinations.
        if (x == 0 && y == 0 && z == 0) continue;
        const C3_tpl<float> d(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        if (!meets_solid(cells, p, d * (1.0f / norm(d)), 2 * Tweak::blockscale_f())) return true;
      }
  return false;
}

SparkFigures measure_sparks(const Voxels& cells, const SparkStore& store, C3_tpl<float> start,
                            const WayOut& way) {
  SparkFigures f;
  const C3_tpl<float> axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const C3_tpl<float>& axis : axes)
    f.start = std::max(f.start, sparks_in_view(cells, store, start, axis));
  f.north = sparks_in_view(cells, store, start, {0, 0, -1});
  // Without a way the two figures at the start stand, and the views, counts and median stay empty
  // or zero.
  if (!way.found) return f;
  f.views = way_views(cells, way.path);
  std::vector<float> counted;
  for (WayView& v : f.views) {
    v.sparks = sparks_in_view(cells, store, v.eye, v.direction);
    // A view with the outside ahead keeps its spark count for the report but does not enter the
    // median or the dark count.
    if (v.outside) continue;
    counted.push_back(v.sparks);
    if (v.sparks < dark_below) ++f.dark;
  }
  f.counted = static_cast<int>(counted.size());
  if (!counted.empty()) {
    // Sorts the copied counts, so f.views stays in order along the way. With four values the
    // median is the mean of the second and third.
    std::sort(counted.begin(), counted.end());
    const size_t half = counted.size() / 2;
    f.median = counted.size() % 2 ? counted[half] : (counted[half - 1] + counted[half]) / 2;
  }
  return f;
}

}  // namespace levelkit
