// walls.cpp: a face is seen when what lies across it is not all rock; most faces in a maze are not.
#include "world/walls.h"

#include "base/tweak.h"

namespace drennik {

namespace {

// The child of a block holding the grid point p, the block's corner at and its half edge.
unsigned child_at(C3_tpl<std::int32_t> p, C3_tpl<std::int32_t> at, std::int32_t half) {
  return (p.x - at.x >= half ? 1u : 0u) | (p.y - at.y >= half ? 2u : 0u) | (p.z - at.z >= half ? 4u : 0u);
}

C3_tpl<std::int32_t> child_corner(C3_tpl<std::int32_t> at, std::int32_t half, unsigned i) {
  return {at.x + ((i & 1u) ? half : 0), at.y + ((i & 2u) ? half : 0), at.z + ((i & 4u) ? half : 0)};
}

std::int32_t& axis_of(C3_tpl<std::int32_t>& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Whether every leaf of the block touching its side (axis, high or low) is solid.
bool side_solid(const Block& block, int axis, bool high) {
  if (!block.is_splitted()) return block.is_active();
  for (unsigned i = 0; i < 8; ++i) {
    if (((i >> axis) & 1u) != (high ? 1u : 0u)) continue;
    if (!side_solid(block.children[i], axis, high)) return false;
  }
  return true;
}

// Whether the cube of edge size at corner (a grid cell of the tree) is solid where it touches the face
// on its side (axis, high). Outside the level nothing is solid.
bool covered(const Block& root, C3_tpl<std::int32_t> corner, std::int32_t size, int axis, bool high) {
  if (corner.x < 0 || corner.y < 0 || corner.z < 0 || corner.x >= wall_grid || corner.y >= wall_grid ||
      corner.z >= wall_grid)
    return false;
  const Block* block = &root;
  C3_tpl<std::int32_t> at(0, 0, 0);
  std::int32_t edge = wall_grid;
  while (edge > size && block->is_splitted()) {
    edge /= 2;
    const unsigned i = child_at(corner, at, edge);
    at = child_corner(at, edge, i);
    block = &block->children[i];
  }
  return side_solid(*block, axis, high);
}

// Below the deepest level a split block stands for the whole deepest cell: solid if anything in it is.
bool any_solid(const Block& block) {
  if (!block.is_splitted()) return block.is_active();
  for (const Block& child : block.children)
    if (any_solid(child)) return true;
  return false;
}

void solid_leaf(const Block& root, C3_tpl<std::int32_t> at, std::int32_t edge, Walls* walls) {
  bool seen = false;
  for (int side = 0; side < 6; ++side) {
    const int axis = side / 2;
    const bool high = (side & 1) != 0;
    C3_tpl<std::int32_t> across = at;
    axis_of(across, axis) += high ? edge : -edge;
    // The neighbour's side facing this leaf is the opposite one.
    if (covered(root, across, edge, axis, !high)) continue;
    walls->faces.push_back(Wallface{at, edge, side});
    seen = true;
  }
  if (seen)
    ++walls->seen_leaves;
  else
    ++walls->buried_leaves;
}

void walk(const Block& root, const Block& block, C3_tpl<std::int32_t> at, std::int32_t edge, Walls* walls) {
  if (block.is_splitted() && edge > 1) {
    const std::int32_t half = edge / 2;
    for (unsigned i = 0; i < 8; ++i) walk(root, block.children[i], child_corner(at, half, i), half, walls);
    return;
  }
  if (block.is_splitted() ? any_solid(block) : block.is_active()) solid_leaf(root, at, edge, walls);
}

// Whether every leaf overlapping the open box lo..hi (grid units) is solid.
bool box_solid(const Block& block, C3_tpl<std::int32_t> at, std::int32_t edge, C3_tpl<float> lo,
               C3_tpl<float> hi) {
  if (hi.x <= at.x || hi.y <= at.y || hi.z <= at.z || lo.x >= at.x + edge || lo.y >= at.y + edge ||
      lo.z >= at.z + edge)
    return true;
  if (!block.is_splitted()) return block.is_active();
  if (edge == 1) return any_solid(block);
  const std::int32_t half = edge / 2;
  for (unsigned i = 0; i < 8; ++i)
    if (!box_solid(block.children[i], child_corner(at, half, i), half, lo, hi)) return false;
  return true;
}

}  // namespace

void find_walls(const Block& root, Walls* walls) {
  walls->faces.clear();
  walls->seen_leaves = 0;
  walls->buried_leaves = 0;
  walk(root, root, C3_tpl<std::int32_t>(0, 0, 0), wall_grid, walls);
}

bool drawable_in_time(const Block& root, std::string& why) {
  Walls walls;
  find_walls(root, &walls);
  if (walls.faces.size() <= most_wall_faces) return true;
  why = std::to_string(walls.faces.size()) + " wall faces, more than the " + std::to_string(most_wall_faces) +
        " the game draws at 30 frames a second";
  return false;
}

bool is_buried(const Block& root, const Box3_tpl<float>& world_box) {
  const float to_grid = static_cast<float>(wall_grid) / Tweak::blockscale_f();
  const C3_tpl<float> lo = world_box.min * to_grid;
  const C3_tpl<float> hi = world_box.max * to_grid;
  // Whatever reaches out of the level is seen from outside.
  if (lo.x < 0 || lo.y < 0 || lo.z < 0 || hi.x > wall_grid || hi.y > wall_grid || hi.z > wall_grid)
    return false;
  return box_solid(root, C3_tpl<std::int32_t>(0, 0, 0), wall_grid, lo, hi);
}

}  // namespace drennik
