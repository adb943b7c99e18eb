// block_collide.cpp: does a point, grown into a small cube, touch a solid leaf?
#include <cmath>

#include "base/tweak.h"
#include "math/box3_tpl.h"
#include "world/block.h"

namespace drennik {

namespace {

// The game's own test for one solid leaf: the leaf grown by r on all six sides, bounds inclusive.
bool leaf_collides(C3_tpl<float> p, float r, const Blockaddress& a) {
  const float k = Tweak::blockscale_f();
  const C3_tpl<float> grow(r, r, r);
  const C3_tpl<float> lo = a.get_pos() * k - grow;
  const C3_tpl<float> hi = (a.get_pos() + a.scale_to_level(C3_tpl<float>(1, 1, 1))) * k + grow;
  Box3_tpl<float> box;
  box.add(lo);
  box.add(hi);
  return box.contains(p);
}

// Whether any leaf below address a could hold p. Grown by |r| and a little more than the rounding of
// the leaf boxes, so it never turns away a point the leaf test would take.
bool may_hold(C3_tpl<float> p, float reach, const Blockaddress& a) {
  const float k = Tweak::blockscale_f();
  const C3_tpl<float> lo = a.get_pos() * k;
  const float edge = a.get_scale() * k;
  return lo.x - reach <= p.x && p.x <= lo.x + edge + reach && lo.y - reach <= p.y &&
         p.y <= lo.y + edge + reach && lo.z - reach <= p.z && p.z <= lo.z + edge + reach;
}

bool pruned(const Block& block, C3_tpl<float> p, float r, float reach, const Blockaddress& a) {
  if (block.is_splitted()) {
    for (unsigned i = 0; i < 8; ++i) {
      const Block& child = block.children[i];
      if (!child.is_splitted() && !child.is_active()) continue;
      const Blockaddress next = a.get_descend(i, const_cast<Block*>(&child));
      if (!may_hold(p, reach, next)) continue;
      if (pruned(child, p, r, reach, next)) return true;
    }
    return false;
  }
  return block.is_active() && leaf_collides(p, r, a);
}

}  // namespace

bool Block::top_does_collide(C3_tpl<float> p, float r) const { return does_collide(p, r, Blockaddress()); }

bool Block::does_collide(C3_tpl<float> p, float r, Blockaddress a) const {
  const float reach = std::fabs(r) + 1e-3f;
  if (!may_hold(p, reach, a)) return false;
  return pruned(*this, p, r, reach, a);
}

bool Block::does_collide_full(C3_tpl<float> p, float r, Blockaddress a) const {
  if (is_splitted()) {
    for (unsigned i = 0; i < 8; ++i) {
      const Block& child = children[i];
      if (child.does_collide_full(p, r, a.get_descend(i, const_cast<Block*>(&child)))) return true;
    }
    return false;
  }
  return active && leaf_collides(p, r, a);
}

}  // namespace drennik
