// level_source.cpp: the level source reader, a few box commands on a grid of cells, and the cells
// built into blocks.
#include "world/level_source.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "base/read_regular.h"
#include "base/tweak.h"
#include "world/block.h"

namespace drennik {

namespace {

// A word of the source quoted in a message: a line may be megabytes of one word.
constexpr std::size_t quoted_length = 40;

// A word of exactly 40 characters is quoted whole; one of 41 loses its last character to "...".
std::string quoted(const std::string& word) {
  return "'" + (word.size() <= quoted_length ? word : word.substr(0, quoted_length) + "...") + "'";
}

// b holds x0 y0 z0 x1 y1 z1 with the upper corner left out, so 0 0 0 2 2 2 sets 8 cells. Nothing
// is checked here: read_box has to accept the box first.
void fill(Voxels& v, const int* b, bool s) {
  for (int z = b[2]; z < b[5]; ++z)
    for (int y = b[1]; y < b[4]; ++y)
      for (int x = b[0]; x < b[3]; ++x) v.set(x, y, z, s);
}

// Reads the six corners of a box of cells and checks them against the grid.
bool read_box(std::istringstream& in, const Voxels& v, int* b, std::string& why) {
  for (int i = 0; i < 6; ++i)
    if (!(in >> b[i])) {
      why = "needs six whole numbers x0 y0 z0 x1 y1 z1";
      return false;
    }
  // An upper bound equal to v.n is allowed because it is exclusive; the highest cell touched is
  // then v.n - 1.
  for (int i = 0; i < 3; ++i)
    if (b[i] < 0 || b[i + 3] > v.n || b[i] >= b[i + 3]) {
      why = "box outside the grid of " + std::to_string(v.n) + " cells or empty";
      return false;
    }
  return true;
}

// x, y, z count blocks of this level's size, not cells, so they double at each step down and
// become cell coordinates at cells.depth. Child 5 (bits 101) of block (1, 0, 0) is block (3, 0,
// 1).
void build(Block& block, const Voxels& cells, int level, int x, int y, int z) {
  if (level == cells.depth) {
    if (cells.at(x, y, z))
      block.activate();
    else
      block.deactivate();
    return;
  }
  block.split();
  for (unsigned i = 0; i < 8; ++i)
    build(*block.get_child(i), cells, level + 1, 2 * x + (i & 1), 2 * y + ((i >> 1) & 1),
          2 * z + ((i >> 2) & 1));
}

// Reads only the words its command needs and leaves the rest in the stream, where parse_source
// rejects them.
bool command(const std::string& word, std::istringstream& in, Levelsource& out, bool& have_depth,
             std::string& why) {
  if (word == "depth") {
    int d = 0;
    if (have_depth) {
      why = "depth given twice";
      return false;
    }
    if (!(in >> d) || d < 1 || d > 7) {
      why = "depth must be a whole number from 1 to 7";
      return false;
    }
    out.voxels = Voxels(d);
    have_depth = true;
    return true;
  }
  if (!have_depth) {
    why = "the first command must be depth";
    return false;
  }
  if (word == "solid" || word == "empty") {
    int b[6];
    if (!read_box(in, out.voxels, b, why)) return false;
    fill(out.voxels, b, word == "solid");
    return true;
  }
  if (word == "lattice") {
    int b[6];
    if (!read_box(in, out.voxels, b, why)) return false;
    // Writes both kinds of cell, so nothing set earlier inside the box survives.
    for (int z = b[2]; z < b[5]; ++z)
      for (int y = b[1]; y < b[4]; ++y)
        for (int x = b[0]; x < b[3]; ++x) out.voxels.set(x, y, z, (x + y + z) % 2 == 0);
    return true;
  }
  if (word == "shell") {
    int b[6];
    if (!read_box(in, out.voxels, b, why)) return false;
    int t = 1;
    // The failed read of a missing thickness would block later reads too. Clearing it lets
    // parse_source still find and report a word that is not a number.
    if (!(in >> t)) {
      t = 1;
      in.clear();
    } else if (t < 1) {
      why = "shell thickness must be at least 1";
      return false;
    }
    fill(out.voxels, b, true);
    // A box from 0 to 8 with t = 2 is carved from 2 to 6; with t = 4 the inside runs from 4 to 4,
    // so the box stays solid.
    int inner[6] = {b[0] + t, b[1] + t, b[2] + t, b[3] - t, b[4] - t, b[5] - t};
    if (inner[0] < inner[3] && inner[1] < inner[4] && inner[2] < inner[5]) fill(out.voxels, inner, false);
    return true;
  }
  if (word == "start") {
    if (!(in >> out.start.x >> out.start.y >> out.start.z)) {
      why = "start needs three numbers x y z";
      return false;
    }
    out.has_start = true;
    return true;
  }
  why = "unknown command " + quoted(word);
  return false;
}

}  // namespace

bool parse_source(const std::string& text, const std::string& origin, Levelsource& out, std::string& error) {
  // Nothing from an earlier parse remains, but after a failure out keeps what the preceding
  // commands did.
  out = Levelsource();
  std::istringstream lines(text);
  std::string line;
  bool have_depth = false;
  // Blank and comment lines are counted too, so the number in a message matches the text.
  for (int number = 1; std::getline(lines, line); ++number) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) continue;
    std::string why;
    std::string rest;
    if (!command(word, in, out, have_depth, why)) {
      error = origin + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    if (in >> rest) {
      error = origin + ":" + std::to_string(number) + ": unexpected " + quoted(rest);
      return false;
    }
  }
  if (!have_depth) {
    error = origin + ": no depth given";
    return false;
  }
  return true;
}

bool in_cube(C3_tpl<float> point) {
  const float s = Tweak::blockscale_f();
  // The finite test is needed for NaN, which compares false with both bounds and would otherwise
  // pass.
  for (const float axis : {point.x, point.y, point.z})
    if (!std::isfinite(axis) || axis < 0 || axis > s) return false;
  return true;
}

bool read_source(const std::string& path, Levelsource& out, std::string& error) {
  // Only a regular file: a FIFO or a directory is refused at once, as a missing file is.
  std::string text;
  if (!read_regular(path, &text)) {
    error = path + ": cannot be read";
    return false;
  }
  return parse_source(text, path, out, error);
}

// Whatever tree root held is discarded, even when this fails.
bool build_tree(const Voxels& cells, Block& root, std::string& error) {
  root.merge();
  root.activate();
  build(root, cells, 0, 0, 0, 0);
  root.check();
  // After check a root that is still a leaf means all cells were alike; Map::init would split it.
  if (!root.is_splitted()) {
    error = std::string("the whole cube is ") + (root.is_active() ? "solid" : "empty") +
            ": the game would load it as eight solid blocks";
    return false;
  }
  return true;
}

}  // namespace drennik
