// layer_lists.cpp: primitives begun and ended, their vertices and attributes, and display lists made,
// kept as distinct vertices and indices, and replayed with what they do not set taken from the call.
#define WEB_GL_LAYER_ITSELF
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "web/gl_layer.h"
#include "web/layer_batch.h"
#include "web/layer_caps.h"
#include "web/layer_light.h"
#include "web/layer_matrix.h"
#include "web/layer_state.h"
#include "web/layer_textures.h"

namespace web::layer {

namespace {

// Collects the vertices between glBegin and glEnd, then either sends them to be drawn or stores
// them in the display list being made. Attribute calls write the shared state, and vertex() copies
// that state into each vertex. glNewList sets s.compiling, which makes recording() return the list
// until glEndList clears it. When a primitive ends inside a list, it becomes indexed vertices plus
// a command. glCallList walks those commands through replay() and run(), which change the same
// state and matrices as direct calls do, so a list's effects outlast the call.
void replay(GLuint name, int depth);

void vertex(float x, float y, float z) {
  State& s = state();
  // A vertex given outside glBegin and glEnd is dropped.
  if (!s.in_primitive) return;
  Vertex v{{x, y, z},
           {s.normal[0], s.normal[1], s.normal[2]},
           {s.color[0], s.color[1], s.color[2], s.color[3]},
           {s.texcoord[0], s.texcoord[1]},
           true,
           true,
           true};
  if (const List* list = recording()) {
    // What the list has not set itself comes from the state at the call.
    v.own_normal = list->sets_normal;
    // The flags are taken as they stand now, so order matters: in a list that gives a vertex, then
    // a colour, then another vertex, the first takes the caller's colour and the second keeps its
    // own.
    v.own_color = list->sets_color;
    v.own_texcoord = list->sets_texcoord;
  }
  s.primitive.push_back(v);
}

void set_color(float r, float g, float b, float a) {
  State& s = state();
  // The state is written even while a list is only being made, because vertex() reads it from
  // there; glEndList puts the old values back.
  s.color[0] = r, s.color[1] = g, s.color[2] = b, s.color[3] = a;
  record(Op::color, 0, r, g, b, a);
}

void run(Command& c, List& list, int depth) {
  State& s = state();
  switch (c.op) {
    case Op::primitive:
      // emit_lit is tried only when the lights allow kept factors, and it returns false before
      // emitting if a vertex lacks its own normal, so the primitive is drawn once, by one path or
      // the other.
      if (!lit_by_factors() || !emit_lit(c, list)) emit_indexed(c, list);
      break;
    case Op::enable:
    case Op::disable:
      enable(c.value, c.op == Op::enable);
      break;
    case Op::color:
      // Written straight to the state, so the colour stays current after the list ends, for later
      // vertices and for lists that set none.
      s.color[0] = c.args[0], s.color[1] = c.args[1], s.color[2] = c.args[2], s.color[3] = c.args[3];
      break;
    case Op::normal:
      s.normal[0] = c.args[0], s.normal[1] = c.args[1], s.normal[2] = c.args[2];
      break;
    case Op::texcoord:
      s.texcoord[0] = c.args[0], s.texcoord[1] = c.args[1];
      break;
    case Op::translate:
      matrix(Matrixop::translate, c.args);
      break;
    case Op::scale:
      matrix(Matrixop::scale, c.args);
      break;
    case Op::rotate:
      matrix(Matrixop::rotate, c.args);
      break;
    case Op::push:
      matrix(Matrixop::push, nullptr);
      break;
    case Op::pop:
      matrix(Matrixop::pop, nullptr);
      break;
    case Op::identity:
      matrix(Matrixop::identity, nullptr);
      break;
    case Op::call:
      // The depth grows by one per nested call, which is what stops a list that calls itself.
      replay(c.value, depth + 1);
      break;
    case Op::bind_texture:
      bind_texture(c.value);
      break;
    case Op::texture_mode:
      texture_mode(static_cast<GLint>(c.value));
      break;
    case Op::alpha_func:
      alpha_func(c.value, c.args[0]);
      break;
    case Op::push_attrib:
      push_attrib(c.value);
      break;
    case Op::pop_attrib:
      pop_attrib();
      break;
  }
}

// GL's limit on lists calling lists; deeper calls are ignored as GL ignores them.
constexpr int max_list_depth = 64;

void replay(GLuint name, int depth) {
  State& s = state();
  if (name == 0 || name >= s.lists.size() || depth > max_list_depth) return;
  // A list called while another is made is kept there as the call, not as its contents.
  const GLuint compiling = s.compiling;
  s.compiling = 0;
  List& list = s.lists[name];
  for (Command& c : list.commands) run(c, list, depth);
  // Put back so that, under GL_COMPILE_AND_EXECUTE, the outer list goes on recording after the
  // nested call.
  s.compiling = compiling;
}

}  // namespace

}  // namespace web::layer

using namespace web::layer;

extern "C" {

void web_glBegin(GLenum mode) {
  State& s = state();
  s.in_primitive = true;
  s.primitive_mode = mode;
  s.primitive.clear();
}

void web_glEnd() {
  State& s = state();
  if (!s.in_primitive) return;
  // Cleared before the attributes are recorded further down: record() adds no attribute command
  // while in_primitive is set.
  s.in_primitive = false;
  if (List* list = recording()) {
    // Kept as distinct vertices and indices (a particle's 144 triangle corners are 26 vertices), in
    // pieces that a batch can hold.
    static std::vector<Vertex> ordered;
    ordered.clear();
    in_order(s.primitive_mode, static_cast<unsigned>(s.primitive.size()),
             [&](unsigned i) { ordered.push_back(s.primitive[i]); });
    const GLenum kind = kind_of(s.primitive_mode);
    const std::size_t unit = kind == GL_TRIANGLES ? 3 : kind == GL_LINES ? 2 : 1;
    // The largest multiple of the unit within 65535, so no triangle or line is split between
    // pieces: 65535 for triangles and points, 65534 for lines.
    const std::size_t piece = 65535 / unit * unit;
    for (std::size_t from = 0; from < ordered.size(); from += piece) {
      const std::size_t to = std::min(ordered.size(), from + piece);
      // The vertex count starts at 0 and is filled in after the loop, once it is known how many
      // distinct vertices were added.
      Command made{Op::primitive, kind, {0, 0, 0, 0}, static_cast<unsigned>(list->vertices.size()), 0};
      made.index_first = static_cast<unsigned>(list->indices.size());
      for (std::size_t i = from; i < to; ++i) {
        // Counted from made.first, so the search stays within this piece, and taken anew for each
        // corner because the list may have grown.
        const std::size_t distinct = list->vertices.size() - made.first;
        std::size_t found = distinct;
        // Only small primitives are searched: a wall list's thousands of faces share few corners.
        if (ordered.size() < 256)
          for (std::size_t k = 0; k < distinct; ++k)
            if (same(list->vertices[made.first + k], ordered[i])) {
              found = k;
              break;
            }
        // found still equal to distinct means no match; the new vertex then lands at exactly that
        // index.
        if (found == distinct) list->vertices.push_back(ordered[i]);
        // Relative to made.first, not to the whole list. A piece has at most 65535 corners, so the
        // index is at most 65534 and fits 16 bits.
        list->indices.push_back(static_cast<std::uint16_t>(found));
      }
      made.count = static_cast<unsigned>(list->vertices.size()) - made.first;
      made.index_count = static_cast<unsigned>(list->indices.size()) - made.index_first;
      list->commands.push_back(made);
      if (s.executing) emit_indexed(list->commands.back(), *list);
    }
    // The state a primitive leaves behind is the last vertex's.
    if (list->sets_color) record(Op::color, 0, s.color[0], s.color[1], s.color[2], s.color[3]);
    if (list->sets_normal) record(Op::normal, 0, s.normal[0], s.normal[1], s.normal[2]);
    if (list->sets_texcoord) record(Op::texcoord, 0, s.texcoord[0], s.texcoord[1]);
    return;
  }
  // Static so that its memory is reused from one primitive to the next.
  static std::vector<Vertex> ordered;
  emit_primitive(s.primitive_mode, s.primitive, ordered);
}

void web_glVertex2f(GLfloat x, GLfloat y) { vertex(x, y, 0); }

void web_glVertex2i(GLint x, GLint y) { vertex(static_cast<float>(x), static_cast<float>(y), 0); }

void web_glVertex3f(GLfloat x, GLfloat y, GLfloat z) { vertex(x, y, z); }

void web_glVertex3i(GLint x, GLint y, GLint z) {
  vertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void web_glVertex3fv(const GLfloat* v) { vertex(v[0], v[1], v[2]); }

void web_glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  State& s = state();
  s.normal[0] = x, s.normal[1] = y, s.normal[2] = z;
  record(Op::normal, 0, x, y, z);
}

void web_glNormal3fv(const GLfloat* v) { web_glNormal3f(v[0], v[1], v[2]); }

void web_glColor3f(GLfloat r, GLfloat g, GLfloat b) { set_color(r, g, b, 1); }

void web_glColor3fv(const GLfloat* v) { set_color(v[0], v[1], v[2], 1); }

void web_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { set_color(r, g, b, a); }

void web_glColor4fv(const GLfloat* v) { set_color(v[0], v[1], v[2], v[3]); }

void web_glColor3ub(GLubyte r, GLubyte g, GLubyte b) { set_color(r / 255.0f, g / 255.0f, b / 255.0f, 1); }

void web_glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  set_color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void web_glTexCoord2f(GLfloat s_, GLfloat t) {
  State& s = state();
  s.texcoord[0] = s_, s.texcoord[1] = t;
  record(Op::texcoord, 0, s_, t);
}

// The list calls the emulation does not have at all, under their own names.
GLuint glGenLists(GLsizei range) {
  State& s = state();
  if (range <= 0) return 0;
  // List 0 exists from the start, so the first name given is 1. With one list present, a range of
  // 3 returns 1 and makes names 1 to 3. The resize may move the lists, so no List pointer or
  // reference may be held across this call.
  const GLuint first = static_cast<GLuint>(s.lists.size());
  s.lists.resize(s.lists.size() + static_cast<std::size_t>(range));
  return first;
}

void glNewList(GLuint name, GLenum mode) {
  State& s = state();
  // A list cannot be begun inside another, and its name must already have come from glGenLists.
  if (name == 0 || name >= s.lists.size() || s.compiling != 0) return;
  s.lists[name].commands.clear();
  s.lists[name].vertices.clear();
  s.lists[name].indices.clear();
  s.lists[name].lit.clear();
  // The flags start false so that vertices given before the list's first colour, normal or texture
  // coordinate take the caller's.
  s.lists[name].sets_normal = s.lists[name].sets_color = s.lists[name].sets_texcoord = false;
  s.compiling = name;
  s.executing = mode == GL_COMPILE_AND_EXECUTE;
  // Kept because attribute calls overwrite the current values even when the list is only made;
  // glEndList restores them in that case.
  std::copy(s.normal, s.normal + 3, s.kept_normal);
  std::copy(s.color, s.color + 4, s.kept_color);
  std::copy(s.texcoord, s.texcoord + 2, s.kept_texcoord);
}

void glEndList() {
  State& s = state();
  if (s.compiling == 0) return;
  if (!s.executing) {
    std::copy(s.kept_normal, s.kept_normal + 3, s.normal);
    std::copy(s.kept_color, s.kept_color + 4, s.color);
    std::copy(s.kept_texcoord, s.kept_texcoord + 2, s.texcoord);
  }
  s.compiling = 0;
  // Outside a list this must be true, since the matrix calls test it before they act.
  s.executing = true;
}

void glCallList(GLuint name) {
  State& s = state();
  if (s.compiling != 0) {
    record(Op::call, name);
    // When the list is also being executed, the call is both recorded and carried out.
    if (!s.executing) return;
  }
  replay(name, 0);
}

void glDeleteLists(GLuint name, GLsizei range) {
  State& s = state();
  for (GLsizei i = 0; i < range; ++i) {
    const std::size_t n = name + static_cast<std::size_t>(i);
    if (n == 0 || n >= s.lists.size()) continue;
    // Swapping with an empty vector gives the memory back, which clear() need not do. The entry
    // itself stays, so other names keep their places and calling a deleted one runs no commands.
    std::vector<Command>().swap(s.lists[n].commands);
    std::vector<Vertex>().swap(s.lists[n].vertices);
    std::vector<float>().swap(s.lists[n].lit);
    std::vector<std::uint16_t>().swap(s.lists[n].indices);
  }
}

}  // extern "C"
