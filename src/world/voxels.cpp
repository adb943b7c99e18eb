// voxels.cpp: the cell cube and its box test against the probe.
#include "world/voxels.h"

#include <algorithm>
#include <cmath>

#include "base/tweak.h"

namespace drennik {

Voxels::Voxels(int depth_) : depth(depth_), n(1 << depth_), solid(static_cast<size_t>(n) * n * n, 0) {}

float Voxels::cell() const { return Tweak::blockscale_f() / static_cast<float>(n); }

long Voxels::count_solid() const { return static_cast<long>(std::count(solid.begin(), solid.end(), 1)); }

bool collides(const Voxels& v, C3_tpl<float> p, float r) {
  const float c = v.cell();
  // Cell i spans [i c, (i+1) c]; the probe's box [p-r, p+r] touches it when both overlap, ends included.
  auto range = [&](float q, int& lo, int& hi) {
    // A point that is not a number touches nothing; far points are clamped before the cast so that
    // they never overflow an int.
    if (std::isnan(q) || std::isnan(r)) return false;
    const float limit = static_cast<float>(v.n + 1);
    lo = static_cast<int>(std::clamp(std::ceil((q - r) / c), -1.0f, limit)) - 1;
    hi = static_cast<int>(std::clamp(std::floor((q + r) / c), -1.0f, limit));
    lo = std::max(lo, 0);
    hi = std::min(hi, v.n - 1);
    return lo <= hi;
  };
  int x0, x1, y0, y1, z0, z1;
  if (!range(p.x, x0, x1) || !range(p.y, y0, y1) || !range(p.z, z0, z1)) return false;
  for (int z = z0; z <= z1; ++z)
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (v.solid[v.index(x, y, z)]) {
          // The cell's lower bound must not lie beyond the box (ceil above may admit one too many).
          if (x * c <= p.x + r && (x + 1) * c >= p.x - r && y * c <= p.y + r && (y + 1) * c >= p.y - r &&
              z * c <= p.z + r && (z + 1) * c >= p.z - r)
            return true;
        }
  return false;
}

}  // namespace drennik
