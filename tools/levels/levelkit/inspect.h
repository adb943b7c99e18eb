// inspect.h: a level's figures in one place, and the text the inspector prints about them.
#pragma once

#include <array>
#include <string>

#include "game/probe.h"
#include "levelkit/figures.h"
#include "levelkit/sparks.h"
#include "levelkit/voxels.h"
#include "levelkit/wayout.h"

namespace drennik {
class Map;
}

namespace levelkit {

// The probe's speed with forward held, world units per millisecond.
constexpr float probe_speed = static_cast<float>(drennik::probe_speed);

struct Figures {
  std::array<long, 8> leaves{};  // leaves of the octree at each depth
  long solid_leaves = 0;
  float solid_share = 0;  // of the cube's volume
  bool start_free = false;
  WayOut way;
  float seconds = 0;  // the way out at full speed
  bool straight_out = false;
  Landing landing;
  SparkFigures sparks;
  int blind = 0;             // blind passages off the way out
  int blind_seeing_out = 0;  // of those, the ones that show the outside somewhere
  float blue_stretch = 0;  // longest stretch of the way with nothing but the outside in view, inside the cube
};

// Octree leaves per depth, as the normalised tree of these cells has them; solid counts the solid ones.
std::array<long, 8> leaf_counts(const Voxels& cells, long& solid);

// The figures of a source's cells, its detector picks taken from the tree the cells make.
Figures measure(const Voxels& cells, C3_tpl<float> start, long attempts = 100000, unsigned seed = 1);
// The figures of a loaded level, as the game sees it: its tree, its collision test, Map::random.
Figures measure(drennik::Map& map, C3_tpl<float> start, long attempts = 100000, unsigned seed = 1);

// Loads a level file into the tree the way the game builds it (Map::init_tree), whatever its size:
// the game refuses one with too many walls, the kit measures it all the same.
bool load_level(drennik::Map& map, const std::string& file);

// The report: leaves per depth, solid share, start, way out, particles, sparks in view.
std::string report(const Figures& f, C3_tpl<float> start);
// The cells at world height y seen from above: '#' solid, '.' empty, 'S' the start's column,
// 'o' where the way out passes through this layer; x runs left to right, z top to bottom.
std::string slice(const Voxels& cells, float y, C3_tpl<float> start, const WayOut& way);
// One row of the levels table in docs/levels.md.
std::string table_row(const std::string& name, const std::string& title, const Figures& f, long bytes);
std::string table_header();

}  // namespace levelkit
