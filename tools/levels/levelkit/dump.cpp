// dump.cpp: level files back into level sources: the cells of the tree, written as few boxes.
#include "levelkit/dump.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "base/savefile.h"
#include "levelkit/compile.h"
#include "levelkit/wayout.h"
#include "world/block.h"

namespace levelkit {

namespace {

// Turns the octree of a level file into cells, then writes those cells as text made of solid
// boxes. dump_level loads and checks; source_text builds two box lists, one grown greedily over
// the cells by merge_boxes and one taken from the leaves of a rebuilt tree by leaf_boxes, and
// keeps the shorter. Nothing is written until the level and the start have passed their checks, so
// a refused level leaves the target file as it was.
bool all_solid(const Voxels& cells, const std::vector<unsigned char>& taken, const Box& b) {
  for (int z = b.z0; z < b.z1; ++z)
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) {
        const std::size_t i = cells.index(x, y, z);
        if (!cells.solid[i] || taken[i]) return false;
      }
  return true;
}

void collect_leaves(const drennik::Block& block, int level, int depth, int x, int y, int z,
                    std::vector<Box>& out) {
  if (block.is_splitted()) {
    for (unsigned i = 0; i < 8; ++i)
      collect_leaves(*block.get_child(i), level + 1, depth, 2 * x + (i & 1), 2 * y + ((i >> 1) & 1),
                     2 * z + ((i >> 2) & 1), out);
    return;
  }
  if (!block.is_active()) return;
  // One leaf covers span cells a side: at depth 3 a leaf on level 1 with x = 1 has span 4 and
  // fills x from 4 up to, but not including, 8. The tree must go no deeper than depth, or the
  // shift would be negative.
  const int span = 1 << (depth - level);
  out.push_back({x * span, y * span, z * span, (x + 1) * span, (y + 1) * span, (z + 1) * span});
}

// The shortest decimal form that reads back as the same float.
std::string number(float v) {
  // Tries 6 digits first so that 0.4 stays "0.4"; 9 digits are enough to bring any finite float
  // back exactly.
  for (int digits = 6; digits < 10; ++digits) {
    std::ostringstream text;
    text.precision(digits);
    text << v;
    std::istringstream back(text.str());
    float read = 0;
    back >> read;
    if (read == v) return text.str();
  }
  std::ostringstream text;
  text.precision(9);
  text << v;
  return text.str();
}

// A file name fit for a comment line: no line breaks or other control characters.
std::string printable(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

std::vector<Box> merge_boxes(const Voxels& cells) {
  std::vector<Box> boxes;
  std::vector<unsigned char> taken(cells.solid.size(), 0);
  const int n = cells.n;
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const std::size_t first = cells.index(x, y, z);
        // Cells inside an earlier box are skipped, which keeps the boxes from overlapping. With
        // only (0,0,0), (1,0,0) and (0,1,0) solid, the first box takes the two cells along x and
        // cannot grow in y because (1,1,0) is empty, so (0,1,0) becomes a second box.
        if (!cells.solid[first] || taken[first]) continue;
        Box b{x, y, z, x + 1, y + 1, z + 1};
        while (b.x1 < n && all_solid(cells, taken, {b.x1, b.y0, b.z0, b.x1 + 1, b.y1, b.z1})) ++b.x1;
        while (b.y1 < n && all_solid(cells, taken, {b.x0, b.y1, b.z0, b.x1, b.y1 + 1, b.z1})) ++b.y1;
        while (b.z1 < n && all_solid(cells, taken, {b.x0, b.y0, b.z1, b.x1, b.y1, b.z1 + 1})) ++b.z1;
        for (int k = b.z0; k < b.z1; ++k)
          for (int j = b.y0; j < b.y1; ++j)
            for (int i = b.x0; i < b.x1; ++i) taken[cells.index(i, j, k)] = 1;
        boxes.push_back(b);
      }
  return boxes;
}

std::vector<Box> leaf_boxes(const Voxels& cells) {
  std::vector<Box> boxes;
  drennik::Block root;
  std::string ignored;
  // A cube all of one kind stays one leaf: solid, one box; empty, none.
  build_tree(cells, root, ignored);
  collect_leaves(root, 0, cells.depth, 0, 0, 0, boxes);
  return boxes;
}

std::string source_text(const Voxels& cells, const std::string& origin, const C3_tpl<float>* start) {
  std::vector<Box> boxes = merge_boxes(cells);
  std::vector<Box> leaves = leaf_boxes(cells);
  // On a tie the grown boxes stay.
  if (leaves.size() < boxes.size()) boxes.swap(leaves);
  std::ostringstream out;
  out << "# " << printable(origin) << ": dumped by leveldump, " << boxes.size() << " solid boxes\n";
  out << "depth " << cells.depth << '\n';
  if (start)
    out << "start " << number(start->x) << ' ' << number(start->y) << ' ' << number(start->z) << '\n';
  for (const Box& b : boxes)
    out << "solid " << b.x0 << ' ' << b.y0 << ' ' << b.z0 << ' ' << b.x1 << ' ' << b.y1 << ' ' << b.z1
        << '\n';
  return out.str();
}

bool dump_level(const std::string& level_path, const std::string& source_path, const C3_tpl<float>* start,
                std::string& error) {
  std::error_code ignored;
  drennik::Block root;
  // A directory is turned away before the load is tried; the error_code overload reports a failed
  // query as no directory instead of throwing.
  if (std::filesystem::is_directory(level_path, ignored) || !root.top_load(level_path)) {
    error = level_path + ": cannot be read";
    return false;
  }
  // The game splits a root that the file leaves a leaf into eight solid blocks.
  if (!root.is_splitted()) root.split();
  Voxels cells = cells_of(root);
  const long solid = cells.count_solid();
  if (solid == 0 || solid == static_cast<long>(cells.solid.size())) {
    error = level_path + ": the whole cube is " + (solid ? "solid" : "empty") +
            ": levelc refuses such a level, so no source is written";
    return false;
  }
  // The same test and margin as in compile_source, so a start that would fail there is refused
  // here.
  if (start && collides(cells, *start, probe_margin)) {
    error = level_path + ": the start is inside a wall or closer than 0.12 to one";
    return false;
  }
  const std::string text = source_text(cells, level_path, start);
  // Written as saves are: a failed write leaves the old source whole, never half a new one.
  std::string why;
  if (!drennik::Savefile::replace(source_path, text, &why)) {
    error = source_path + ": cannot be written: " + why;
    return false;
  }
  return true;
}

}  // namespace levelkit
