// block.h: one node of the level's octree: a solid or empty leaf, or eight children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "math/c3_tpl.h"
#include "world/blockaddress.h"

namespace drennik {

// Leaves drawn since the counter was last read.
extern std::int32_t stat;

class Block {
 public:
  Block() = default;

  bool is_splitted() const { return !children.empty(); }
  bool is_active() const { return active; }
  void activate() { active = true; }
  void deactivate() { active = false; }
  void toggle() { active = !active; }
  // Eight fresh solid leaves, whatever this block's own flag; a split block stays as it is.
  void split();
  // Drops the children; the block keeps its own flag.
  void merge();
  // Collapses every subtree whose leaves all agree, bottom-up, in one pass.
  void check();
  Block* get_child(unsigned i);
  const Block* get_child(unsigned i) const;
  // Returns the shared drawn-leaf counter and sets it to 0.
  static std::int32_t get_stat();
  std::size_t count_leaves() const;

  // Level files: one byte per block in pre-order.
  bool top_save(const std::string& path) const;
  void save(std::ostream& out) const;
  bool top_load(const std::string& path);
  // Reads one tree from the stream into this block, taken to be the root of the file.
  void load(std::istream& in);
  // Whether bytes are one whole level file, as the editor writes them: block records only (blanks
  // between them are fine), a split root, its tree complete and nested no deeper than blocks are
  // placed, nothing after it. False with why in a few words.
  static bool whole_file(const std::string& bytes, std::string& why);

  // Whether p grown by r on every side touches a solid leaf; world units.
  bool top_does_collide(C3_tpl<float> p, float r) const;
  // Enters only the children whose grown extent can hold p; same answer as the full walk.
  bool does_collide(C3_tpl<float> p, float r, Blockaddress a) const;
  // Enters every subtree, child by child.
  bool does_collide_full(C3_tpl<float> p, float r, Blockaddress a) const;

  // How far a ray from origin along direction (world units, direction of length 1) goes before it meets
  // a solid leaf, when that is nearer than reach: 0 from inside one. -1 when it meets none in reach.
  float top_ray(C3_tpl<float> origin, C3_tpl<float> direction, float reach) const;

  // A leaf chosen level by level among the solid children.
  Blockaddress random(Blockaddress a);

  // Drawing walk; the modelview matrix maps the unit cube onto this block.
  void draw(Blockaddress a);
  // Kept because the game's design names it; the game never calls it: the wall list draws the level.
  void top_draw();
  bool frustum_test(const Blockaddress& a) const;

  // The leaf in front under the pixel (x, y), with the matrices set as for drawing.
  Blockaddress top_select(unsigned x, unsigned y);

  std::vector<Block> children;
  bool active = true;
};

}  // namespace drennik
