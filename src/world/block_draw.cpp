// block_draw.cpp: drawing the level's blocks: walked and culled leaf by leaf, or its seen faces from a list.
#include <GL/gl.h>

#include "base/tweak.h"
#include "world/block.h"
#include "world/cube.h"
#include "world/frustum.h"
#include "world/map.h"
#include "world/walls.h"

namespace drennik {

void Block::draw(Blockaddress a) {
  if (is_splitted()) {
    for (unsigned i = 0; i < 8; ++i) {
      glPushMatrix();
      glScalef(0.5f, 0.5f, 0.5f);
      a.translate(i);
      children[i].draw(a.get_descend(i, &children[i]));
      glPopMatrix();
    }
    return;
  }
  if (Tweak::editmode_i() == 1 && (a.is_selected() || (!active && Tweak::draw_all_i() == 1))) {
    glPushMatrix();
    if (!active) {
      const float s = Tweak::inactive_scale_f();
      const float t = Tweak::inactive_trans_f();
      glScalef(s, s, s);
      glTranslatef(t, t, t);
    }
    if (a.is_selected())
      glColor3f(1, 1, 1);
    else
      glColor3f(0.2f, 0.3f, 0.4f);
    Cube::draw();
    a.touch();
    glPopMatrix();
    return;
  }
  if (!active) return;
  Frustum* frustum = Frustum::instance();
  if (frustum_test(a)) {
    ++stat;
    frustum->drawn();
    if (Tweak::coloredcubes_i() == 1) {
      Cube::draw_colored();
    } else {
      glColor3f(0, 0, 0);
      Cube::draw();
    }
  } else {
    frustum->notdrawn();
  }
  a.touch();
}

void Block::top_draw() {
  stat = 0;
  draw(Blockaddress());
}

bool Block::frustum_test(const Blockaddress& a) const {
  const Frustum* frustum = Frustum::instance();
  const C3_tpl<float> p = a.get_pos() * Tweak::blockscale_f();
  if (frustum->test_point(p, 15.0f)) return true;
  const float s = a.get_scale() * Tweak::blockscale_f();
  static const float signs[8][3] = {{1, 1, 1},  {-1, 1, 1},  {1, 1, -1},  {-1, 1, -1},
                                    {1, -1, 1}, {-1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
  for (const auto& sign : signs)
    if (frustum->test_point(p + C3_tpl<float>(sign[0] * s, sign[1] * s, sign[2] * s), s)) return true;
  return false;
}

// Only the faces that border open space or the outside, in world units, black and unlit; the back
// faces are culled, so from open space a wall costs one face. The same list whatever the view.
void Map::gen_dl() {
  del_dl();
  Walls walls;
  find_walls(root, &walls);
  seen_leaves = static_cast<std::uint32_t>(walls.seen_leaves);
  buried_leaves = static_cast<std::uint32_t>(walls.buried_leaves);
  const float unit = Tweak::blockscale_f() / static_cast<float>(wall_grid);
  dl = glGenLists(1);
  glNewList(dl, GL_COMPILE);
  glDisable(GL_LIGHTING);
  glColor3f(0, 0, 0);
  glEnable(GL_CULL_FACE);
  glBegin(GL_QUADS);
  for (const Wallface& face : walls.faces)
    for (const std::int32_t* corner : Cube::face_corners[face.side])
      glVertex3f(static_cast<float>(face.corner.x + corner[0] * face.size) * unit,
                 static_cast<float>(face.corner.y + corner[1] * face.size) * unit,
                 static_cast<float>(face.corner.z + corner[2] * face.size) * unit);
  glEnd();
  glDisable(GL_CULL_FACE);
  glEndList();
}

// The list is not culled against the view: every leaf with a face in it counts as drawn, the buried
// ones as culled.
void Map::draw() {
  if (dl == 0) return;
  glCallList(dl);
  Frustum* frustum = Frustum::instance();
  frustum->drawn_count += seen_leaves;
  frustum->notdrawn_count += buried_leaves;
}

void Map::debug_draw(bool highlight) {
  glEnable(GL_COLOR_MATERIAL);
  if (highlight)
    glColor3f(0.2f, 0.3f, 0.5f);
  else
    glColor3f(0, 0, 0);
  Blockaddress a;
  a.select(selected);
  const float k = Tweak::blockscale_f();
  glPushMatrix();
  glScalef(k, k, k);
  root.draw(a);
  glPopMatrix();
  glDisable(GL_COLOR_MATERIAL);
}

// A map that never made a list makes no GL call here, so it can live and die without a context.
void Map::del_dl() {
  if (dl == 0) return;
  glDeleteLists(dl, 1);
  dl = 0;
}

}  // namespace drennik
