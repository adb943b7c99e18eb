// figures_map.cpp: the detector's picks taken from a loaded level.
#include "levelkit/figures.h"
#include "world/map.h"

namespace levelkit {

Sampler map_sampler(drennik::Map& map) {
  return [&map]() {
    const drennik::Blockaddress a = map.random();
    Pick p;
    p.solid = a.get_current() != nullptr && a.get_current()->is_active();
    p.corner = a.get_pos();
    p.size = a.get_scale();
    return p;
  };
}

}  // namespace levelkit
