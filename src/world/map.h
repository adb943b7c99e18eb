// map.h: the level being played: its octree, the edit selection and its display list.
#pragma once

#include <cstdint>
#include <string>

#include "math/c3_tpl.h"
#include "world/block.h"
#include "world/blockaddress.h"

namespace drennik {

// Prefix joined to every level name when loading; set once at start-up.
extern std::string path;

class Map {
 public:
  Map() { selected.reset_pos(); }
  ~Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  static void set_path(const std::string& p) { path = p; }
  void init(const std::string& name);
  // The same for a level given as a level file's bytes rather than by its name.
  void init_tree(const std::string& bytes);
  void load(const std::string& name);
  // Writes "save" and "backup/save_<seconds>" in the working directory, making backup/ when missing; a
  // previous "save" with no copy in backup/ gets one first, or stays; a "save" that is a link is not
  // followed and stays as it is. False if either write failed; said (when given) then holds a line
  // for each file not written and why ("save not saved: ...").
  bool save(std::string* said = nullptr);

  bool does_collide(C3_tpl<float> p, float r) const { return root.top_does_collide(p, r); }
  // The distance along a ray to the first wall it meets within reach, -1 for none (world units).
  float ray(C3_tpl<float> origin, C3_tpl<float> direction, float reach) const {
    return root.top_ray(origin, direction, reach);
  }

  void select(unsigned x, unsigned y);
  void toggle_selected();
  void split_selected();
  void merge_selected();
  void check();
  const Blockaddress& get_selected() const { return selected; }

  Blockaddress random() { return root.random(Blockaddress()); }

  // Records the faces of the level that border open space into one list, replacing any list before;
  // needs the OpenGL context.
  void gen_dl();
  // Replays that list (nothing before gen_dl) and counts its leaves into the frame's statistics.
  void draw();
  void debug_draw(bool highlight);
  void del_dl();
  std::uint32_t get_dl() const { return dl; }

  const Block& get_root() const { return root; }
  Block& get_root() { return root; }

 private:
  // After an edit: true when the level is still one the game draws in time, else false with a line
  // saying what edit is taken back.
  bool kept_drawable(const char* edit);
  // Finds the selection again in the current tree from its corner and level.
  void refind_selected();
  // The tree changed: a list made before is made again; a map without one makes no GL call.
  void renew_dl();

  Block root;
  Blockaddress selected;
  std::uint32_t dl = 0;
  std::uint32_t seen_leaves = 0;
  std::uint32_t buried_leaves = 0;
};

}  // namespace drennik
