// map_edit.cpp: picking a block with the mouse and reshaping the tree around it, in edit mode only.
#include <GL/gl.h>

#include <iostream>

#include "base/tweak.h"
#include "world/map.h"
#include "world/walls.h"

namespace drennik {

namespace {
bool editing() { return Tweak::editmode_i() == 1; }
}  // namespace

Blockaddress Block::top_select(unsigned x, unsigned y) {
  Blockpick pick(x, y);
  Blockaddress a;
  a.set_pick(&pick);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw(a);
  Blockaddress picked = pick.address;
  // The recorder lives only for this walk.
  picked.set_pick(nullptr);
  return picked;
}

void Map::select(unsigned x, unsigned y) {
  const float k = Tweak::blockscale_f();
  glPushMatrix();
  glScalef(k, k, k);
  selected = root.top_select(x, y);
  glPopMatrix();
}

// An edit that would make the level more than the game draws in time is taken back, with a line: a
// level made in the editor always plays.
bool Map::kept_drawable(const char* edit) {
  std::string why;
  if (drawable_in_time(root, why)) return true;
  std::cerr << "drennik: not " << edit << ": the level would have " << why << std::endl;
  return false;
}

void Map::toggle_selected() {
  if (!editing() || !selected.get_current()) return;
  selected.get_current()->toggle();
  if (!kept_drawable("toggled")) selected.get_current()->toggle();
  renew_dl();
}

void Map::split_selected() {
  if (!editing() || !selected.get_current()) return;
  // The geometry ends at the deepest level: a block there cannot be cut further.
  if (selected.get_level() >= deepest_level) return;
  selected.get_current()->split();
  if (!kept_drawable("split")) selected.get_current()->merge();
  renew_dl();
}

void Map::merge_selected() {
  if (!editing() || !selected.get_parent()) return;
  selected.get_parent()->merge();
  refind_selected();
  renew_dl();
}

void Map::check() {
  if (!editing()) return;
  root.check();
  refind_selected();
  gen_dl();
}

}  // namespace drennik
