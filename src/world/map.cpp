// map.cpp: the level being played: loading it by name, saving the edited one, keeping the selection.
#include "world/map.h"
#include "world/block_tables.h"
#include "world/walls.h"

#include <iostream>
#include <sstream>

namespace drennik {

std::string path;

Map::~Map() { del_dl(); }

void Map::init(const std::string& name) {
  dl = 0;
  selected = Blockaddress();
  selected.reset_pos();
  load(name);
  // A level is never a single block: a leaf root becomes eight solid leaves.
  root.split();
}

void Map::init_tree(const std::string& bytes) {
  dl = 0;
  selected = Blockaddress();
  selected.reset_pos();
  root.merge();
  std::istringstream in(bytes);
  root.load(in);
  refind_selected();
  root.split();
}

void Map::load(const std::string& name) {
  std::string why;
  if (!root.top_load(path + name)) {
    std::cout << "error \n";
  } else if (!drawable_in_time(root, why)) {
    // Refused as a level that cannot be read: played, it would crawl, and a probe could pass its walls.
    std::cout << "error \n";
    std::cerr << "drennik: " << path + name << " is not played: " << why << std::endl;
    root.merge();
  }
  refind_selected();
  renew_dl();
}

void Map::renew_dl() {
  if (dl != 0) gen_dl();
}

// The tree under the selection may have been replaced or merged away: walk down from the root by
// corner to the selection's level, and keep only references to blocks that are really there.
void Map::refind_selected() {
  const C3_tpl<std::int32_t> corner = selected.get_int_pos();
  const std::int32_t level = selected.get_level();
  Blockaddress found;
  found.select(selected);
  // Keep what the old selection highlighted, whatever is found.
  Blockaddress kept = selected;
  kept.forget();
  Block* block = &root;
  while (found.get_level() < level) {
    if (!block->is_splitted() || found.get_level() >= deepest_level) {
      selected = kept;
      return;
    }
    const std::int32_t edge = levels[found.get_level() + 1];
    const C3_tpl<std::int32_t> at = found.get_int_pos();
    const unsigned i = (corner.x - at.x >= edge ? 1u : 0u) | (corner.y - at.y >= edge ? 2u : 0u) |
                       (corner.z - at.z >= edge ? 4u : 0u);
    block = &block->children[i];
    found.descend(i, block);
  }
  if (found.get_int_pos() != corner) {
    selected = kept;
    return;
  }
  selected = found;
}

}  // namespace drennik
