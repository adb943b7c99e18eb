// world_tree.h: test helpers for the block world: trees written as short strings, and dense mazes.
#pragma once

#include <cstdlib>
#include <string>

#include "world/block.h"

namespace worldtest {

// A tree as text: "S" a solid leaf, "E" an empty leaf, "(" eight children ")" a split block.
inline std::string describe(const drennik::Block& b) {
  if (!b.is_splitted()) return b.is_active() ? "S" : "E";
  std::string text = "(";
  for (unsigned i = 0; i < 8; ++i) text += describe(*b.get_child(i));
  return text + ")";
}

// Builds the tree a description names; the inverse of describe.
inline void build(drennik::Block& b, const std::string& text, std::size_t& at) {
  const char c = text[at++];
  if (c == '(') {
    b.split();
    for (unsigned i = 0; i < 8; ++i) build(*b.get_child(i), text, at);
    ++at;  // ')'
  } else {
    b.merge();
    if (c == 'S')
      b.activate();
    else
      b.deactivate();
  }
}

inline drennik::Block tree(const std::string& text) {
  drennik::Block b;
  std::size_t at = 0;
  build(b, text, at);
  return b;
}

// A random maze down to the given depth: each block splits with chance split_percent until the depth,
// and each leaf is solid with chance solid_percent. Seeded, so every run builds the same level.
inline void grow(drennik::Block& b, int level, int depth, int split_percent, int solid_percent,
                 unsigned& seed) {
  auto roll = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % 100);
  };
  if (level < depth && (level < 2 || roll() < split_percent)) {
    b.split();
    for (unsigned i = 0; i < 8; ++i)
      grow(*b.get_child(i), level + 1, depth, split_percent, solid_percent, seed);
  } else if (roll() < solid_percent) {
    b.activate();
  } else {
    b.deactivate();
  }
}

}  // namespace worldtest
