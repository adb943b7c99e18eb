// blind.cpp: the free space far from the way out, cut into pockets, and the pockets that end inside the cube.
#include "levelkit/blind.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "levelkit/figures.h"
#include "levelkit/sparks.h"

namespace levelkit {

namespace {

const int neighbours[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Marks the free cells reached from the seeds through free cells that pass `open` (each marked cell
// gets its distance in steps from the nearest seed, seeds 1). Returns the cells in visiting order.
template <typename Open>
std::vector<size_t> flood(const Voxels& cells, const std::vector<size_t>& seeds, Open open,
                          std::vector<int>& steps) {
  std::vector<size_t> order = seeds;
  for (size_t s : seeds) steps[s] = 1;
  for (size_t head = 0; head < order.size(); ++head) {
    const size_t at = order[head];
    const int x = static_cast<int>(at % cells.n), y = static_cast<int>(at / cells.n % cells.n),
              z = static_cast<int>(at / cells.n / cells.n);
    for (const auto& d : neighbours) {
      const int nx = x + d[0], ny = y + d[1], nz = z + d[2];
      if (!cells.inside(nx, ny, nz) || cells.at(nx, ny, nz)) continue;
      const size_t next = cells.index(nx, ny, nz);
      if (steps[next] || !open(next)) continue;
      steps[next] = steps[at] + 1;
      order.push_back(next);
    }
  }
  return order;
}

bool on_border(const Voxels& cells, size_t at) {
  const int x = static_cast<int>(at % cells.n), y = static_cast<int>(at / cells.n % cells.n),
            z = static_cast<int>(at / cells.n / cells.n);
  return x == 0 || y == 0 || z == 0 || x == cells.n - 1 || y == cells.n - 1 || z == cells.n - 1;
}

}  // namespace

int count_blind_passages(const Voxels& cells, C3_tpl<float> start, const WayOut& way, int* seeing_out) {
  if (seeing_out) *seeing_out = 0;
  if (!way.found || way.path.empty()) return 0;
  const float c = cells.cell();
  const int sx = static_cast<int>(std::floor(start.x / c)), sy = static_cast<int>(std::floor(start.y / c)),
            sz = static_cast<int>(std::floor(start.z / c));
  if (!cells.inside(sx, sy, sz) || cells.at(sx, sy, sz)) return 0;
  const size_t total = cells.solid.size();
  std::vector<int> reached(total, 0);
  const std::vector<size_t> free = flood(
      cells, {cells.index(sx, sy, sz)}, [](size_t) { return true; }, reached);
  std::vector<unsigned char> far(total, 0);
  for (size_t at : free) {
    const C3_tpl<float> centre((static_cast<float>(at % cells.n) + 0.5f) * c,
                               (static_cast<float>(at / cells.n % cells.n) + 0.5f) * c,
                               (static_cast<float>(at / cells.n / cells.n) + 0.5f) * c);
    far[at] = distance_to_path(centre, way.path) > blind_reach;
  }
  // The far cells, cut into pockets; a pocket that reaches the cube's border leads out.
  std::vector<int> pocket(total, 0);
  int blind = 0;
  for (size_t at : free) {
    if (!far[at] || pocket[at]) continue;
    bool leads_out = false;
    const std::vector<size_t> cells_of_pocket = flood(
        cells, {at}, [&](size_t j) { return far[j] != 0; }, pocket);
    for (size_t i : cells_of_pocket) leads_out = leads_out || on_border(cells, i);
    if (leads_out) continue;
    ++blind;
    if (!seeing_out) continue;
    for (size_t i : cells_of_pocket) {
      const C3_tpl<float> centre((static_cast<float>(i % cells.n) + 0.5f) * c,
                                 (static_cast<float>(i / cells.n % cells.n) + 0.5f) * c,
                                 (static_cast<float>(i / cells.n / cells.n) + 0.5f) * c);
      if (sees_outside(cells, centre)) {
        ++*seeing_out;
        break;
      }
    }
  }
  return blind;
}

}  // namespace levelkit
