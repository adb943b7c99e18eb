// figures.cpp: the detector run many times over, rays out of the start, distance to the way out.
#include "levelkit/figures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/random.h"
#include "base/tweak.h"
#include "levelkit/wayout.h"

namespace levelkit {

namespace {

// Works out figures of a level from its cells: where a detector that picks random wall faces
// lands, whether a line between two points is free, and whether some straight flight leaves the
// cube. cell_sampler makes the picker, detector_attempt turns one pick into a point on a face, and
// simulate_detector repeats that and sorts the landings with distance_to_path and line_of_sight.
// Picker and detector draw from one static random generator, so the order of the draws decides the
// result.
float dot(C3_tpl<float> a, C3_tpl<float> b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The detector's point on the unit cube and the outward normal of its face.
void face_point(int face, float r1, float r2, C3_tpl<float>& u, C3_tpl<float>& normal) {
  switch (face) {
    case 0:
      u = {r1, 1, r2};
      normal = {0, 1, 0};
      break;
    case 1:
      u = {r1, 0, r2};
      normal = {0, -1, 0};
      break;
    case 2:
      u = {0, r1, r2};
      normal = {-1, 0, 0};
      break;
    case 3:
      u = {1, r1, r2};
      normal = {1, 0, 0};
      break;
    case 4:
      u = {r1, r2, 0};
      normal = {0, 0, -1};
      break;
    default:
      u = {r1, r2, 1};
      normal = {0, 0, 1};
      break;
  }
}

bool open_inside(const Voxels& cells, C3_tpl<float> p) {
  const float k = Tweak::blockscale_f();
  // Must come before the casts, which round towards zero and would put -0.5 in cell 0.
  if (p.x <= 0 || p.y <= 0 || p.z <= 0 || p.x >= k || p.y >= k || p.z >= k) return false;
  const float c = cells.cell();
  return !cells.at(static_cast<int>(p.x / c), static_cast<int>(p.y / c), static_cast<int>(p.z / c));
}

}  // namespace

float distance_to_path(C3_tpl<float> p, const std::vector<C3_tpl<float>>& path) {
  float best = INFINITY;
  // One point makes no segment, so the loop below would leave the distance infinite, as it does
  // for an empty path.
  if (path.size() == 1) return std::sqrt(dot(p - path[0], p - path[0]));
  for (size_t i = 1; i < path.size(); ++i) {
    const C3_tpl<float> a = path[i - 1], d = path[i] - a;
    const float len2 = dot(d, d);
    float t = len2 > 0 ? dot(p - a, d) / len2 : 0;
    // Keeps the nearest point on the segment: from (0,0,0) to (10,0,0) with p = (13,4,0), t is 1.3
    // and becomes 1, giving a distance of 5 to the end point.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const C3_tpl<float> q = a + d * t - p;
    best = std::fmin(best, dot(q, q));
  }
  return std::sqrt(best);
}

bool detector_attempt(const Sampler& pick, C3_tpl<float>& at, C3_tpl<float>& normal) {
  const Pick a = pick();
  if (!a.solid) return false;
  const int face = drennik::Random::sget(6);
  const float r1 = drennik::Random::sgetf();
  const float r2 = drennik::Random::sgetf();
  C3_tpl<float> u;
  face_point(face, r1, r2, u, normal);
  at = (a.corner + u * a.size) * Tweak::blockscale_f();
  return true;
}

Landing simulate_detector(const Voxels& cells, const Sampler& pick, const std::vector<C3_tpl<float>>& way,
                          long attempts, unsigned seed, float near_distance) {
  // Restarts the generator so that the same seed repeats the same landings, provided pick draws
  // from it as cell_sampler's does.
  drennik::Random::sseed(seed);
  const float hair = 1e-3f;
  Landing out;
  out.attempts = attempts;
  for (long i = 0; i < attempts; ++i) {
    C3_tpl<float> world, normal;
    if (!detector_attempt(pick, world, normal)) continue;
    ++out.landed;
    if (!way.empty() && distance_to_path(world, way) <= near_distance) ++out.near;
    // The point lies on the face itself, so it is moved a hair along the normal to test the cell
    // in front of the wall.
    if (!open_inside(cells, world + normal * hair)) continue;
    ++out.visible;
    // A face turned away from the way's first point cannot be seen from it, which spares the line
    // test.
    if (!way.empty() && dot(way[0] - world, normal) > 0 &&
        line_of_sight(cells, way[0], world + normal * hair))
      ++out.seen;
  }
  return out;
}

bool line_of_sight(const Voxels& cells, C3_tpl<float> a, C3_tpl<float> b) {
  const C3_tpl<float> d = b - a;
  const float length = std::sqrt(dot(d, d));
  // Keeps samples at most 0.1 apart, both ends included: a length of 0.25 gives 3 steps and 4
  // points.
  const int samples = std::max(1, static_cast<int>(std::ceil(length / 0.1f)));
  const float c = cells.cell();
  for (int i = 0; i <= samples; ++i) {
    const C3_tpl<float> p = a + d * (static_cast<float>(i) / static_cast<float>(samples));
    if (cells.at(static_cast<int>(std::floor(p.x / c)), static_cast<int>(std::floor(p.y / c)),
                 static_cast<int>(std::floor(p.z / c))))
      return false;
  }
  return true;
}

Sampler cell_sampler(const Voxels& cells) {
  // kind per level and block: 0 empty, 1 solid, 2 mixed; level `depth` is the cells themselves.
  auto kinds = std::make_shared<std::vector<std::vector<unsigned char>>>(cells.depth + 1);
  (*kinds)[cells.depth].assign(cells.solid.begin(), cells.solid.end());
  for (int level = cells.depth - 1; level >= 0; --level) {
    const int n = 1 << level;
    const auto& below = (*kinds)[level + 1];
    auto& here = (*kinds)[level];
    here.assign(static_cast<size_t>(n) * n * n, 0);
    for (int z = 0; z < n; ++z)
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          int seen = -1;
          bool mixed = false;
          for (int i = 0; i < 8; ++i) {
            const int cx = 2 * x + (i & 1), cy = 2 * y + ((i >> 1) & 1), cz = 2 * z + ((i >> 2) & 1);
            const int kind = below[static_cast<size_t>(cx + 2 * n * (cy + 2 * n * cz))];
            if (kind == 2 || (seen >= 0 && kind != seen)) mixed = true;
            seen = kind;
          }
          here[static_cast<size_t>(x + n * (y + n * z))] = mixed ? 2 : static_cast<unsigned char>(seen);
        }
  }
  const int depth = cells.depth;
  return [kinds, depth]() {
    Pick p;
    int x = 0, y = 0, z = 0, level = 0;
    int kind = (*kinds)[0][0];
    while (kind == 2 && level < depth) {
      const int n = 2 << level;
      int active[8], count = 0;
      for (int i = 0; i < 8; ++i) {
        const int cx = 2 * x + (i & 1), cy = 2 * y + ((i >> 1) & 1), cz = 2 * z + ((i >> 2) & 1);
        if ((*kinds)[level + 1][static_cast<size_t>(cx + n * (cy + n * cz))] != 0) active[count++] = i;
      }
      // The draw is among the non-empty children, whatever volume is solid in them: beside one
      // solid child, a mixed child with two solid leaves gives each of those a quarter of the
      // picks.
      const int choice = count > 0 ? active[drennik::Random::sget(static_cast<unsigned>(count))] : 0;
      x = 2 * x + (choice & 1);
      y = 2 * y + ((choice >> 1) & 1);
      z = 2 * z + ((choice >> 2) & 1);
      ++level;
      kind = (*kinds)[level][static_cast<size_t>(x + n * (y + n * z))];
    }
    // Only non-empty children are entered, so this is false only for a cube with no solid cell.
    p.solid = kind == 1;
    p.size = 1.0f / static_cast<float>(1 << level);
    p.corner = C3_tpl<float>(x * p.size, y * p.size, z * p.size);
    return p;
  };
}

bool straight_line_out(const Voxels& cells, C3_tpl<float> start, int directions) {
  const float golden = static_cast<float>(M_PI) * (3.0f - std::sqrt(5.0f));
  // Longer than the cube's diagonal, about 1.732 sides, so a flight from inside ends at a wall or
  // outside.
  const float reach = Tweak::blockscale_f() * 1.75f;
  for (int i = 0; i < directions; ++i) {
    // Spreads the directions from top to bottom in even steps of y: with 2 of them, 0.5 and -0.5.
    const float y = 1.0f - 2.0f * (i + 0.5f) / static_cast<float>(directions);
    const float radius = std::sqrt(1.0f - y * y);
    const C3_tpl<float> d(std::cos(golden * i) * radius, y, std::sin(golden * i) * radius);
    if (!steerable(d)) continue;
    // Fly until the cube is left or a wall is met.
    bool blocked = false;
    for (float t = 0; t < reach; t += 0.05f) {
      const C3_tpl<float> p = start + d * t;
      const float k = Tweak::blockscale_f();
      if (p.x < 0 || p.y < 0 || p.z < 0 || p.x > k || p.y > k || p.z > k) break;
      if (collides(cells, p, probe_margin)) {
        blocked = true;
        break;
      }
    }
    if (!blocked) return true;
  }
  return false;
}

}  // namespace levelkit
