// blockaddress.cpp: the octree's geometry tables and the integer steps a walk takes down them.
#include "world/blockaddress.h"
#include "world/block_tables.h"

#include <GL/gl.h>

namespace drennik {

// Turns a path of child indices into a block's corner and size. Each descend adds a child offset
// times the new level's edge in integers, so corners stay exact and can be compared with ==;
// get_pos and get_scale convert to floats on request. The drawing walk calls translate beside each
// descend, then touch hands the leaf's address to the pick recorder.
const std::int32_t levels[8] = {10000000, 5000000, 2500000, 1250000, 625000, 312500, 156250, 78125};
const float scales[8] = {1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f, 0.0078125f};
const std::int32_t sub_positions[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                          {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};

namespace {
std::int32_t table_level(std::int32_t level) {
  if (level < 0) return 0;
  return level > deepest_level ? deepest_level : level;
}
}  // namespace

C3_tpl<float> Blockaddress::get_pos() const {
  return C3_tpl<float>(position.x / 10000000.0f, position.y / 10000000.0f, position.z / 10000000.0f);
}

float Blockaddress::get_scale() const { return scales[table_level(level)]; }

C3_tpl<float> Blockaddress::scale_to_level(C3_tpl<float> v) const { return v * get_scale(); }

void Blockaddress::touch() {
  if (pick) pick->test(this);
}

void Blockaddress::descend(unsigned i, Block* child) {
  if (i > 7) return;
  parent = current;
  current = child;
  // A block below the deepest level is treated as filling the deepest block it lies in.
  if (level >= deepest_level) return;
  ++level;
  // From the root, child 5 adds 5000000 to x and z; its child 1 then adds 2500000 to x, giving
  // 7500000.
  const std::int32_t edge = levels[level];
  position.x += sub_positions[i][0] * edge;
  position.y += sub_positions[i][1] * edge;
  position.z += sub_positions[i][2] * edge;
}

void Blockaddress::translate(unsigned i) const {
  if (i > 7) return;
  glTranslatef(static_cast<float>(sub_positions[i][0]), static_cast<float>(sub_positions[i][1]),
               static_cast<float>(sub_positions[i][2]));
}

void Blockpick::test(Blockaddress* a) {
  GLuint value = 0xffffffffu;
  glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               &value);
  // Strictly nearer, since a leaf that did not change the pixel reads the same depth again and
  // must not replace the one that set it.
  if (value < depth) {
    depth = value;
    address = *a;
  }
}

}  // namespace drennik
