// block_ray.cpp: how far a ray from a point goes before it meets a solid leaf, walking only the blocks
// it passes through.
#include <algorithm>
#include <cmath>

#include "base/tweak.h"
#include "world/block.h"

namespace drennik {

namespace {

struct Ray {
  C3_tpl<float> origin;
  // 1 / direction per axis; an axis the ray does not move along holds infinity.
  C3_tpl<float> inverse;
};

// Where the ray enters and leaves the block's box, [enter, leave] on the ray; false when it misses it.
bool crosses(const Ray& ray, const Blockaddress& a, float& enter, float& leave) {
  const float k = Tweak::blockscale_f();
  const C3_tpl<float> lo = a.get_pos() * k;
  const float edge = a.get_scale() * k;
  enter = -INFINITY;
  leave = INFINITY;
  const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float inverse[3] = {ray.inverse.x, ray.inverse.y, ray.inverse.z};
  const float low[3] = {lo.x, lo.y, lo.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::isinf(inverse[axis])) {
      // Parallel to this pair of faces: inside the slab or never in the box.
      if (origin[axis] < low[axis] || origin[axis] > low[axis] + edge) return false;
      continue;
    }
    float t0 = (low[axis] - origin[axis]) * inverse[axis];
    float t1 = (low[axis] + edge - origin[axis]) * inverse[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter <= leave;
}

// The nearest solid leaf below a along the ray, nearer than best; best becomes its distance. A block
// the ray enters only past best, or left behind the origin, is never entered.
void walk(const Block& block, const Blockaddress& a, const Ray& ray, float& best) {
  float enter = 0;
  float leave = 0;
  if (!crosses(ray, a, enter, leave) || leave < 0 || enter >= best) return;
  if (!block.is_splitted()) {
    if (block.is_active()) best = std::max(enter, 0.0f);
    return;
  }
  for (unsigned i = 0; i < 8; ++i) {
    const Block& child = block.children[i];
    if (!child.is_splitted() && !child.is_active()) continue;
    walk(child, a.get_descend(i, const_cast<Block*>(&child)), ray, best);
  }
}

}  // namespace

float Block::top_ray(C3_tpl<float> origin, C3_tpl<float> direction, float reach) const {
  const auto inverse = [](float d) { return d != 0 ? 1.0f / d : INFINITY; };
  const Ray ray{origin, C3_tpl<float>(inverse(direction.x), inverse(direction.y), inverse(direction.z))};
  float best = reach;
  walk(*this, Blockaddress(), ray, best);
  return best < reach ? best : -1.0f;
}

}  // namespace drennik
