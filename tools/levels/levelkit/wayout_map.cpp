// wayout_map.cpp: the way out of a loaded level, checked run by run with the game's own collision test.
#include <cmath>

#include "levelkit/compile.h"
#include "levelkit/wayout.h"
#include "world/map.h"

namespace levelkit {

namespace {

// The game tests only where the probe ends a step; sampling every 0.02 units is finer than any step.
bool run_clear(const drennik::Map& map, C3_tpl<float> a, C3_tpl<float> b) {
  const C3_tpl<float> d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const int samples = std::max(1, static_cast<int>(std::ceil(length / 0.02f)));
  for (int i = 0; i <= samples; ++i)
    if (map.does_collide(a + d * (static_cast<float>(i) / static_cast<float>(samples)), probe_margin))
      return false;
  return true;
}

}  // namespace

WayOut find_way_out(const drennik::Map& map, C3_tpl<float> start) {
  if (map.does_collide(start, probe_margin)) return WayOut();
  WayOut way = find_way_out(cells_of(map.get_root()), start);
  for (size_t i = 1; way.found && i < way.path.size(); ++i)
    if (!run_clear(map, way.path[i - 1], way.path[i])) way = WayOut();
  return way;
}

}  // namespace levelkit
