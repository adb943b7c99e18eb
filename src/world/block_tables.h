// block_tables.h: the three constant tables that fix the octree's geometry.
#pragma once

#include <cstdint>

namespace drennik {

// Edge length of a block at each depth, 10,000,000 units to the level's edge.
extern const std::int32_t levels[8];
// The same edges in level units (1.0 for the root).
extern const float scales[8];
// Corner of child i in units of the child's edge: bit 0 is x, bit 1 y, bit 2 z.
extern const std::int32_t sub_positions[8][3];

}  // namespace drennik
