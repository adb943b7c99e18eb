// layer_state.cpp: calls recorded into the list being made, and the calls a list cannot keep, said once.
#define WEB_GL_LAYER_ITSELF
#include "web/layer_state.h"

#include <algorithm>
#include <cstdio>

namespace web::layer {

void record(Op op, GLenum value, float a, float b, float c, float d) {
  List* list = recording();
  if (!list) return;
  if (op == Op::normal) list->sets_normal = true;
  if (op == Op::color) list->sets_color = true;
  if (op == Op::texcoord) list->sets_texcoord = true;
  // Inside a primitive the vertices carry the attributes; glEnd keeps the last ones as state.
  const bool attribute = op == Op::normal || op == Op::color || op == Op::texcoord;
  if (attribute && state().in_primitive) return;
  list->commands.push_back({op, value, {a, b, c, d}, 0, 0});
}

void warn_once(const char* what) {
  static std::vector<const char*> told;
  if (std::find(told.begin(), told.end(), what) != told.end()) return;
  told.push_back(what);
  std::fprintf(stderr, "web GL: %s is not kept in display lists\n", what);
}

}  // namespace web::layer
