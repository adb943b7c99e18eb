// wayout.cpp: cheapest walk over the free cells, then pulled taut into straight runs.
#include "levelkit/wayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

#include "base/tweak.h"

namespace levelkit {

namespace {

float norm(C3_tpl<float> d) { return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z); }

bool outside_cube(C3_tpl<float> p) {
  const float k = Tweak::blockscale_f();
  return p.x < 0 || p.y < 0 || p.z < 0 || p.x > k || p.y > k || p.z > k;
}

// The search runs on the cells plus one layer of open space around the cube; reaching that
// layer is getting out.
struct Grid {
  const Voxels& cells;
  int m;  // cells per edge including the outer layer
  explicit Grid(const Voxels& c) : cells(c), m(c.n + 2) {}
  int id(int x, int y, int z) const { return (x + 1) + m * ((y + 1) + m * (z + 1)); }
  void coords(int i, int& x, int& y, int& z) const {
    x = i % m - 1;
    y = (i / m) % m - 1;
    z = i / (m * m) - 1;
  }
  bool outer(int x, int y, int z) const { return !cells.inside(x, y, z); }
  bool valid(int x, int y, int z) const {
    return x >= -1 && y >= -1 && z >= -1 && x <= cells.n && y <= cells.n && z <= cells.n;
  }
  C3_tpl<float> centre(int x, int y, int z) const {
    const float c = cells.cell();
    return C3_tpl<float>((x + 0.5f) * c, (y + 0.5f) * c, (z + 0.5f) * c);
  }
  // A step to a neighbour is free when every cell of the box the two span is empty: the probe,
  // much smaller than a cell, then never reaches a wall while it cuts the corner.
  bool step_free(int x, int y, int z, int dx, int dy, int dz) const {
    for (int k = std::min(0, dz); k <= std::max(0, dz); ++k)
      for (int j = std::min(0, dy); j <= std::max(0, dy); ++j)
        for (int i = std::min(0, dx); i <= std::max(0, dx); ++i)
          if (cells.at(x + i, y + j, z + k)) return false;
    return true;
  }
};

struct Step {
  int dx, dy, dz;
  float cost;
};

// All 26 neighbours but straight up and straight down, which no pitch of the view reaches.
std::vector<Step> steps() {
  std::vector<Step> out;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        out.push_back({dx, dy, dz, std::sqrt(static_cast<float>(dx * dx + dy * dy + dz * dz))});
      }
  return out;
}

std::vector<C3_tpl<float>> cell_walk(const Voxels& cells, C3_tpl<float> start) {
  const Grid grid(cells);
  const float c = cells.cell();
  const int sx = static_cast<int>(std::floor(start.x / c)), sy = static_cast<int>(std::floor(start.y / c)),
            sz = static_cast<int>(std::floor(start.z / c));
  if (cells.at(sx, sy, sz)) return {};
  const size_t total = static_cast<size_t>(grid.m) * grid.m * grid.m;
  std::vector<float> dist(total, std::numeric_limits<float>::infinity());
  std::vector<int32_t> from(total, -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  // The walk starts at the centre of the start's own cell or of a neighbour, whichever the probe
  // reaches from the start by a free run it can steer: the centre straight above or below it is not.
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = sx + dx, y = sy + dy, z = sz + dz;
        const C3_tpl<float> centre = grid.centre(x, y, z);
        if (!grid.valid(x, y, z) || cells.at(x, y, z)) continue;
        if (!steerable(centre - start) || !segment_free(cells, start, centre)) continue;
        const C3_tpl<float> d = centre - start;
        const int id = grid.id(x, y, z);
        dist[id] = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / c;
        open.push({dist[id], id});
      }
  const std::vector<Step> moves = steps();
  int goal = -1;
  while (!open.empty()) {
    const auto [d, at] = open.top();
    open.pop();
    if (d > dist[at]) continue;
    int x, y, z;
    grid.coords(at, x, y, z);
    if (grid.outer(x, y, z)) {
      goal = at;
      break;
    }
    for (const Step& s : moves) {
      const int nx = x + s.dx, ny = y + s.dy, nz = z + s.dz;
      if (!grid.valid(nx, ny, nz) || !grid.step_free(x, y, z, s.dx, s.dy, s.dz)) continue;
      const int next = grid.id(nx, ny, nz);
      if (d + s.cost < dist[next]) {
        dist[next] = d + s.cost;
        from[next] = at;
        open.push({dist[next], next});
      }
    }
  }
  if (goal < 0) return {};
  std::vector<C3_tpl<float>> walk;
  for (int at = goal; at >= 0; at = from[at]) {
    int x, y, z;
    grid.coords(at, x, y, z);
    walk.push_back(grid.centre(x, y, z));
  }
  // A start right on a cell's centre gives no run of length zero.
  if (!(walk.back() == start)) walk.push_back(start);
  std::reverse(walk.begin(), walk.end());
  return walk;
}

// Runs are pulled with some slack beyond the probe's own margin, so that a flight that drifts a
// little off the line (rounding in the view angles, the length of a frame's step) still clears corners.
constexpr float pull_margin = 0.2f;

bool run_ok(const Voxels& cells, C3_tpl<float> a, C3_tpl<float> b) {
  return steerable(b - a) && segment_free(cells, a, b, pull_margin);
}

// Keeps from each point the farthest following one that a straight, steerable run reaches; a run
// blocked by a corner may clear again a few cells on, so the look goes a little past the first miss.
std::vector<C3_tpl<float>> pull_taut(const Voxels& cells, const std::vector<C3_tpl<float>>& walk) {
  const size_t lookahead = 12;
  std::vector<C3_tpl<float>> out;
  size_t i = 0;
  out.push_back(walk[0]);
  while (i + 1 < walk.size()) {
    size_t best = i + 1, miss = 0;
    for (size_t j = i + 2; j < walk.size() && miss < lookahead; ++j) {
      if (run_ok(cells, walk[i], walk[j])) {
        best = j;
        miss = 0;
      } else {
        ++miss;
      }
    }
    out.push_back(walk[best]);
    i = best;
  }
  // Then drop every corner whose neighbours see each other, until none is left.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t k = 1; k + 1 < out.size(); ++k)
      if (run_ok(cells, out[k - 1], out[k + 1])) {
        out.erase(out.begin() + static_cast<long>(k));
        changed = true;
      }
  }
  return out;
}

}  // namespace

bool steerable(C3_tpl<float> d) {
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  const float elevation = std::atan2(d.y, horizontal) * 180.0f / static_cast<float>(M_PI);
  return elevation <= steepest_climb + 1e-3f && elevation >= -steepest_dive - 1e-3f;
}

bool segment_free(const Voxels& cells, C3_tpl<float> a, C3_tpl<float> b, float margin) {
  const float length = norm(b - a);
  const int samples = std::max(1, static_cast<int>(std::ceil(length / 0.05f)));
  for (int i = 0; i <= samples; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(samples);
    if (collides(cells, a + (b - a) * t, margin)) return false;
  }
  return true;
}

float path_length(const std::vector<C3_tpl<float>>& path) {
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i) length += norm(path[i] - path[i - 1]);
  return length;
}

int count_turns(const std::vector<C3_tpl<float>>& path) {
  int turns = 0;
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    const C3_tpl<float> a = path[i] - path[i - 1], b = path[i + 1] - path[i];
    const float la = norm(a), lb = norm(b);
    if (la <= 0 || lb <= 0) continue;
    const float cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
    if (cosine < std::cos(static_cast<float>(M_PI) / 180.0f)) ++turns;
  }
  return turns;
}

WayOut find_way_out(const Voxels& cells, C3_tpl<float> start) {
  WayOut out;
  if (collides(cells, start, probe_margin)) return out;
  if (outside_cube(start)) {
    out.found = true;
    out.path.push_back(start);
    return out;
  }
  const std::vector<C3_tpl<float>> walk = cell_walk(cells, start);
  if (walk.empty()) return out;
  out.path = pull_taut(cells, walk);
  out.found = true;
  out.length = path_length(out.path);
  out.turns = count_turns(out.path);
  return out;
}

}  // namespace levelkit
