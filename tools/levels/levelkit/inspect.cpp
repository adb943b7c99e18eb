// inspect.cpp: gathering the figures and writing them as the inspector's text.
#include "levelkit/inspect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "base/read_regular.h"
#include "levelkit/blind.h"
#include "levelkit/compile.h"
#include "world/map.h"

namespace levelkit {

namespace {

// 0 empty, 1 solid, 2 mixed; counts the leaves below a mixed block.
int count_block(const Voxels& v, int level, int x, int y, int z, std::array<long, 8>& leaves, long& solid) {
  // x, y and z count blocks of this level's size, so at the last level they are the cell itself.
  if (level == v.depth) {
    ++leaves[static_cast<size_t>(level)];
    solid += v.at(x, y, z) ? 1 : 0;
    return v.at(x, y, z) ? 1 : 0;
  }
  long solid_below = 0;
  // The children count into their own totals first, because these are thrown away when all eight
  // turn out alike.
  std::array<long, 8> below{};
  int seen = -1;
  bool mixed = false;
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of i picks the half along x, bit 1 along y and bit 2 along z: child 5 is at 2x + 1,
    // 2y, 2z + 1.
    const int k = count_block(v, level + 1, 2 * x + (i & 1), 2 * y + ((i >> 1) & 1), 2 * z + ((i >> 2) & 1),
                              below, solid_below);
    // Comparing each child with the one before is enough: if the eight are not all alike, some two
    // in a row differ. A mixed child makes its parent mixed whatever the others are.
    if (k == 2 || (seen >= 0 && k != seen)) mixed = true;
    seen = k;
  }
  // Eight children of one kind become a single leaf of this level: eight solid cells count as one
  // solid leaf, not as eight. The parent may merge it again.
  if (!mixed) {
    ++leaves[static_cast<size_t>(level)];
    solid += seen == 1 ? 1 : 0;
    return seen;
  }
  for (size_t i = 0; i < leaves.size(); ++i) leaves[i] += below[i];
  solid += solid_below;
  return 2;
}

std::string fixed(float v, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, static_cast<double>(v));
  return text;
}

}  // namespace

// leaves is indexed by level, so the cells may be at most 7 deep. solid is set afresh here, not
// added to.
std::array<long, 8> leaf_counts(const Voxels& cells, long& solid) {
  std::array<long, 8> leaves{};
  solid = 0;
  count_block(cells, 0, 0, 0, 0, leaves, solid);
  return leaves;
}

namespace {

// The part both measure functions share. The caller must have set f.start_free and f.way already,
// since the figures here are worked out from them.
void fill_in(Figures& f, const Voxels& cells, const Sampler& pick, C3_tpl<float> start, long attempts,
             unsigned seed) {
  // probe_speed is in units a millisecond, hence the division by 1000.
  f.seconds = f.way.length / probe_speed / 1000.0f;
  f.straight_out = f.start_free && straight_line_out(cells, start);
  f.landing = simulate_detector(cells, pick, f.way.path, attempts, seed);
  f.sparks = measure_sparks(cells, simulate_store(pick, attempts, seed), start, f.way);
  f.blind = count_blind_passages(cells, start, f.way, &f.blind_seeing_out);
  if (f.way.found) f.blue_stretch = blue_stretch(cells, f.way.path);
}

// Counts the leaves as the tree holds them: eight solid children of a split block are eight leaves
// here, while count_block would merge them into one.
void count_tree(const drennik::Block& block, int level, Figures& f) {
  if (block.is_splitted()) {
    for (unsigned i = 0; i < 8; ++i) count_tree(*block.get_child(i), level + 1, f);
    return;
  }
  // Leaves deeper than 7 are counted in the last place, as the array has no more.
  ++f.leaves[static_cast<size_t>(std::min(level, 7))];
  if (block.is_active()) {
    ++f.solid_leaves;
    // Each level halves the edge and so divides the volume by 8: a leaf at level 2 adds 2 to the
    // power -6, or 1/64 of the cube.
    f.solid_share += std::ldexp(1.0f, -3 * level);
  }
}

}  // namespace

Figures measure(const Voxels& cells, C3_tpl<float> start, long attempts, unsigned seed) {
  Figures f;
  f.leaves = leaf_counts(cells, f.solid_leaves);
  f.solid_share = static_cast<float>(cells.count_solid()) / static_cast<float>(cells.solid.size());
  f.start_free = !collides(cells, start, probe_margin);
  f.way = find_way_out(cells, start);
  fill_in(f, cells, cell_sampler(cells), start, attempts, seed);
  return f;
}

// The collision test, the way out and the picks use the loaded map itself; the cells serve the
// figures that need a grid, such as lines of sight and blind passages.
Figures measure(drennik::Map& map, C3_tpl<float> start, long attempts, unsigned seed) {
  Figures f;
  count_tree(map.get_root(), 0, f);
  const Voxels cells = cells_of(map.get_root());
  f.start_free = !map.does_collide(start, probe_margin);
  f.way = find_way_out(map, start);
  fill_in(f, cells, map_sampler(map), start, attempts, seed);
  return f;
}

bool load_level(drennik::Map& map, const std::string& file) {
  // The tree as the game builds it, but not refused for its size: the kit measures any level,
  // those the game would not play as well.
  std::string bytes;
  // On failure the map is left as it was. The result tells only whether the file could be read.
  if (!drennik::read_regular(file, &bytes)) return false;
  map.init_tree(bytes);
  return true;
}

std::string report(const Figures& f, C3_tpl<float> start) {
  std::ostringstream out;
  out << "leaves per depth:";
  for (size_t i = 0; i < f.leaves.size(); ++i) out << ' ' << i << ':' << f.leaves[i];
  out << "\nsolid leaves: " << f.solid_leaves
      << "\nsolid share of the volume: " << fixed(100 * f.solid_share, 1) << " %\n";
  out << "start " << start.x << ' ' << start.y << ' ' << start.z << ": "
      << (f.start_free ? "free" : "blocked") << '\n';
  if (f.way.found) {
    out << "way out: " << fixed(f.way.length, 1) << " units, " << fixed(f.seconds, 2) << " s at full speed, "
        << f.way.turns << " turns, " << f.blind << " blind passages off it\n";
    for (const auto& p : f.way.path)
      out << "  " << fixed(p.x, 2) << ' ' << fixed(p.y, 2) << ' ' << fixed(p.z, 2) << '\n';
  } else {
    out << "way out: none\n";
  }
  out << "blue ahead: " << fixed(f.blue_stretch, 2)
      << " units of the way inside the cube with only the outside in view; " << f.blind_seeing_out
      << " blind passages showing the outside\n";
  out << "straight line out of the start: " << (f.straight_out ? "yes" : "no") << '\n';
  out << "detector: " << f.landing.attempts << " attempts, " << f.landing.landed << " particles, "
      << fixed(100 * f.landing.visible_share(), 1) << " % visible, " << fixed(100 * f.landing.near_share(), 1)
      << " % within 10 units of the way out, " << fixed(100 * f.landing.seen_share(), 1)
      << " % in sight of the start\n";
  // The points counted for the dark share leave out the views with the outside ahead, so the last
  // number is all views less the counted ones.
  out << "sparks in view: " << fixed(f.sparks.start, 0) << " at the start (best axis), "
      << fixed(f.sparks.north, 0) << " looking north as the level begins, median "
      << fixed(f.sparks.median, 0) << " along the way out, " << f.sparks.dark << " dark of "
      << f.sparks.counted << " points (" << fixed(100 * f.sparks.dark_share(), 0) << " %), "
      << f.sparks.views.size() - static_cast<size_t>(f.sparks.counted) << " with the outside ahead\n";
  // The outside is tested first: a view with few sparks but the outside ahead is not called dark.
  for (const WayView& v : f.sparks.views)
    out << "  " << fixed(v.along, 0) << " along, at " << fixed(v.eye.x, 2) << ' ' << fixed(v.eye.y, 2) << ' '
        << fixed(v.eye.z, 2) << ": " << fixed(v.sparks, 0)
        << (v.outside ? ", the outside ahead" : (v.sparks < dark_below ? ", dark" : "")) << '\n';
  return out.str();
}

std::string slice(const Voxels& cells, float y, C3_tpl<float> start, const WayOut& way) {
  const float c = cells.cell();
  // With cells 10 units wide, y 25 falls in layer 2, and the heading gives it as 20 to 30.
  const int layer = static_cast<int>(std::floor(y / c));
  // The rows are indexed by z first, then x, so each string is one printed line.
  std::vector<std::string> rows(static_cast<size_t>(cells.n), std::string(static_cast<size_t>(cells.n), '.'));
  for (int z = 0; z < cells.n; ++z)
    for (int x = 0; x < cells.n; ++x)
      if (cells.at(x, layer, z)) rows[static_cast<size_t>(z)][static_cast<size_t>(x)] = '#';
  // Points beyond the grid are dropped, because the way can run on outside the cube.
  auto mark = [&](C3_tpl<float> p, char what) {
    const int x = static_cast<int>(std::floor(p.x / c)), z = static_cast<int>(std::floor(p.z / c));
    if (x >= 0 && z >= 0 && x < cells.n && z < cells.n)
      rows[static_cast<size_t>(z)][static_cast<size_t>(x)] = what;
  };
  // The way out is marked where it runs through this layer, sampled along each run.
  for (size_t i = 1; i < way.path.size(); ++i) {
    const C3_tpl<float> a = way.path[i - 1], d = way.path[i] - a;
    // Both ends of a run are sampled; a run of 80 units is looked at every 0.2 units. A path of
    // fewer than two points draws nothing.
    for (int s = 0; s <= 400; ++s) {
      const C3_tpl<float> p = a + d * (s / 400.0f);
      if (static_cast<int>(std::floor(p.y / c)) == layer) mark(p, 'o');
    }
  }
  // Marked last, so that the way does not cover it. The start's own height is not compared with
  // the layer, so S shows where it is in x and z on any slice.
  mark(start, 'S');
  std::ostringstream out;
  out << "slice at y " << y << " (cells " << layer * c << " to " << (layer + 1) * c
      << "), x to the right, z down\n";
  for (const auto& row : rows) out << row << '\n';
  return out.str();
}

// The columns must stay in the same order and number as the values table_row writes. The caller
// ends the line.
std::string table_header() {
  return "| level | title | leaves | solid % | way out | seconds | turns | blind | visible % | near way % | "
         "in sight "
         "% | sparks at start | sparks north | sparks median | dark % | bytes |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|";
}

std::string table_row(const std::string& name, const std::string& title, const Figures& f, long bytes) {
  // The table has one leaf count for the level, so the counts per depth are added up.
  long leaves = 0;
  for (long l : f.leaves) leaves += l;
  std::ostringstream out;
  out << "| " << name << " | " << title << " | " << leaves << " | " << fixed(100 * f.solid_share, 1) << " | "
      << fixed(f.way.length, 1) << " | " << fixed(f.seconds, 2) << " | " << f.way.turns << " | " << f.blind
      << " | " << fixed(100 * f.landing.visible_share(), 1) << " | " << fixed(100 * f.landing.near_share(), 1)
      << " | " << fixed(100 * f.landing.seen_share(), 1) << " | " << fixed(f.sparks.start, 0) << " | "
      << fixed(f.sparks.north, 0) << " | " << fixed(f.sparks.median, 0) << " | "
      << fixed(100 * f.sparks.dark_share(), 0) << " | " << bytes << " |";
  return out.str();
}

}  // namespace levelkit
