// compile.cpp: cells into blocks and a level file, and a tree back into cells.
#include "levelkit/compile.h"

#include <algorithm>

#include "base/tweak.h"
#include "levelkit/source.h"
#include "levelkit/wayout.h"
#include "world/block.h"

namespace levelkit {

namespace {

int deepest(const drennik::Block& block, int level) {
  if (!block.is_splitted()) return level;
  int most = level;
  for (unsigned i = 0; i < 8; ++i) most = std::max(most, deepest(*block.get_child(i), level + 1));
  return most;
}

// Below the deepest level the game gives every block the place and size of its depth-7 ancestor,
// so such a subtree is one solid cell when any of its leaves is solid.
bool any_solid(const drennik::Block& block) {
  if (!block.is_splitted()) return block.is_active();
  for (unsigned i = 0; i < 8; ++i)
    if (any_solid(*block.get_child(i))) return true;
  return false;
}

// Paints a leaf over all the cells it covers; x, y, z are its corner in cells of its own depth.
void paint(const drennik::Block& block, Voxels& cells, int level, int x, int y, int z) {
  if (block.is_splitted() && level < cells.depth) {
    for (unsigned i = 0; i < 8; ++i)
      paint(*block.get_child(i), cells, level + 1, 2 * x + (i & 1), 2 * y + ((i >> 1) & 1),
            2 * z + ((i >> 2) & 1));
    return;
  }
  if (!any_solid(block)) return;
  const int span = 1 << (cells.depth - level);
  for (int k = z * span; k < (z + 1) * span; ++k)
    for (int j = y * span; j < (y + 1) * span; ++j)
      for (int i = x * span; i < (x + 1) * span; ++i) cells.set(i, j, k, true);
}

}  // namespace

Voxels cells_of(const drennik::Block& root) {
  Voxels cells(std::min(deepest(root, 0), 7));
  paint(root, cells, 0, 0, 0, 0);
  return cells;
}

bool compile_source(const std::string& source_path, const std::string& level_path, std::string& error) {
  Source source;
  if (!read_source(source_path, source, error)) return false;
  if (source.has_start && !drennik::in_cube(source.start)) {
    error = source_path + ": the start is outside the cube (0 to " +
            std::to_string(static_cast<int>(Tweak::blockscale_f())) + " on each axis)";
    return false;
  }
  if (source.has_start && collides(source.voxels, source.start, probe_margin)) {
    error = source_path + ": the start is inside a wall or closer than 0.12 to one";
    return false;
  }
  drennik::Block root;
  if (!build_tree(source.voxels, root, error)) {
    error = source_path + ": " + error;
    return false;
  }
  if (!root.top_save(level_path)) {
    error = level_path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace levelkit
