// block.cpp: the octree node: split, merge, normalise, and the random walk down to a leaf.
#include "world/block.h"

#include "base/random.h"

namespace drennik {

std::int32_t stat = 0;

void Block::split() {
  if (is_splitted()) return;
  children.assign(8, Block());
}

void Block::merge() {
  // Swap the storage away so a merge really gives the memory back.
  std::vector<Block>().swap(children);
}

void Block::check() {
  if (!is_splitted()) return;
  for (Block& child : children) child.check();
  int solid = 0;
  for (const Block& child : children) {
    if (child.is_splitted()) return;
    if (child.active) ++solid;
  }
  if (solid == 8) {
    merge();
    active = true;
  } else if (solid == 0) {
    merge();
    active = false;
  }
}

Block* Block::get_child(unsigned i) {
  if (!is_splitted() || i > 7) return nullptr;
  return &children[i];
}

const Block* Block::get_child(unsigned i) const {
  if (!is_splitted() || i > 7) return nullptr;
  return &children[i];
}

std::int32_t Block::get_stat() {
  const std::int32_t drawn = stat;
  stat = 0;
  return drawn;
}

std::size_t Block::count_leaves() const {
  if (!is_splitted()) return 1;
  std::size_t leaves = 0;
  for (const Block& child : children) leaves += child.count_leaves();
  return leaves;
}

Blockaddress Block::random(Blockaddress a) {
  Block* block = this;
  while (block->is_splitted()) {
    unsigned solid[8];
    unsigned count = 0;
    for (unsigned i = 0; i < 8; ++i)
      if (block->children[i].active) solid[count++] = i;
    // Where no child is solid the walk takes child 0 and draws no number.
    const unsigned choice = count > 0 ? solid[Random::sget(count)] : 0;
    block = &block->children[choice];
    a.descend(choice, block);
  }
  return a;
}

}  // namespace drennik
