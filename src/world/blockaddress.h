// blockaddress.h: where a block sits in the level, built step by step as a walk goes down the octree.
#pragma once

#include <cstdint>

#include "math/c3_tpl.h"

namespace drennik {

class Block;
class Blockpick;

// Deepest level the geometry tables describe (world/block_tables.h).
constexpr std::int32_t deepest_level = 7;

class Blockaddress {
 public:
  Blockaddress() = default;

  // Minimum corner in level units, 0 <= value < 1.
  C3_tpl<float> get_pos() const;
  C3_tpl<std::int32_t> get_int_pos() const { return position; }
  std::int32_t get_level() const { return level; }
  float get_scale() const;
  // A point of the block's unit cube as an offset in level units.
  C3_tpl<float> scale_to_level(C3_tpl<float> v) const;

  bool is_selected() const { return position == selected; }
  void select(const Blockaddress& other) { selected = other.position; }
  C3_tpl<std::int32_t> get_selected() const { return selected; }
  // No block has a negative corner, so a reset address matches none.
  void reset_pos() { position = C3_tpl<std::int32_t>(-1, -1, -1); }

  // Offers this address to the attached pick recorder, if any.
  void touch();
  void set_pick(Blockpick* p) { pick = p; }
  Blockpick* get_pick() const { return pick; }

  Block* get_current() const { return current; }
  Block* get_parent() const { return parent; }
  // Drops the block references and keeps the corner, for a selection whose block is gone.
  void forget() {
    current = nullptr;
    parent = nullptr;
  }

  // Steps into child i in place; i above 7 changes nothing. Below the deepest level the corner and size
  // stay those of the deepest block, so no walk reads past the tables.
  void descend(unsigned i, Block* child);
  Blockaddress get_descend(unsigned i, Block* child) const {
    Blockaddress next = *this;
    next.descend(i, child);
    return next;
  }
  // The drawing walk's step into child i: a translation by the child's corner offset.
  void translate(unsigned i) const;

 private:
  C3_tpl<std::int32_t> position;
  std::int32_t level = 0;
  C3_tpl<std::int32_t> selected;
  Blockpick* pick = nullptr;
  Block* current = nullptr;
  Block* parent = nullptr;
};

// Records, during one picking walk, the drawn leaf that came nearest under one pixel.
class Blockpick {
 public:
  Blockpick(unsigned x_, unsigned y_) : x(x_), y(y_) {}

  // Reads the depth under the pixel; keeps a copy of *a when it is nearer than anything before.
  void test(Blockaddress* a);

  std::uint32_t depth = 0xffffffffu;
  Blockaddress address;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
};

}  // namespace drennik
