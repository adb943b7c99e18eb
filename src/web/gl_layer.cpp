// gl_layer.cpp: display lists, primitives as triangles, fixed-function lighting on the CPU, one batch.
#define WEB_GL_LAYER_ITSELF
#include "web/gl_layer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// A vertex as the game gave it, in object space, with the attributes current at the time. In a list,
// an attribute the list did not set itself is taken from the state current when the list is called.
struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
  float texcoord[2];
  bool own_normal;
  bool own_color;
  bool own_texcoord;
};

// A vertex as the emulation gets it: in eye space, lit, in bytes the colour array takes as it is.
struct Eyevertex {
  float position[3];
  std::uint8_t color[4];
  float texcoord[2];
};

enum class Op {
  primitive,
  enable,
  disable,
  color,
  normal,
  texcoord,
  translate,
  scale,
  rotate,
  push,
  pop,
  identity,
  call,
  // The state a list sets as GL keeps it there: the texture, how it is applied, the alpha test, and
  // the attribute stack (the glyphs' lists push and pop around their texture).
  bind_texture,
  texture_mode,
  alpha_func,
  push_attrib,
  pop_attrib
};

struct Command {
  Op op;
  GLenum value;    // the capability, the primitive's kind (triangles, lines, points), the list, the
                   // texture, its mode, the alpha test's function, the attributes pushed
  float args[4];   // colour, normal, texture coordinate, translation, scale, rotation, alpha reference
  unsigned first;  // the primitive's distinct vertices in the list
  unsigned count;
  unsigned index_first = 0;  // its triangles, lines or points, as indices from first
  unsigned index_count = 0;
  // A lit primitive's factors per vertex (see emit_lit) are good for this modelview's linear part and
  // this state of the lights; 0: none kept.
  unsigned lit_version = 0;
  float lit_linear[9] = {};
};

struct List {
  std::vector<Command> commands;
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  // Three per vertex: what a colour material of 1 is lit to there (see lit_by).
  std::vector<float> lit;
  // The attributes the list sets itself, so far: its later vertices carry their own.
  bool sets_normal = false;
  bool sets_color = false;
  bool sets_texcoord = false;
};

struct Light {
  bool on = false;
  float ambient[4] = {0, 0, 0, 1};
  float diffuse[4] = {0, 0, 0, 1};
  float position[4] = {0, 0, 1, 0};  // in eye space, as given through the modelview of the time
};

// The capabilities passed on to the emulation that the attribute stack keeps.
constexpr GLenum kept_caps[] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND,        GL_TEXTURE_2D,
                                GL_ALPHA_TEST, GL_FOG,       GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL};
constexpr int kept_cap_count = sizeof kept_caps / sizeof kept_caps[0];

constexpr int cap_index(GLenum cap) {
  for (int i = 0; i < kept_cap_count; ++i)
    if (kept_caps[i] == cap) return i;
  return -1;
}

// What the layer knows of a texture, for the questions the emulation cannot answer.
struct Texture {
  GLuint name;
  GLint width;
  GLint height;
  GLint alpha_bits;
};

// Enough vertices for a frame's worth of particles in few calls, few enough for the emulation's
// temporary buffers (and its 16-bit indices).
constexpr std::size_t batch_vertices = 65535;
constexpr std::size_t batch_indices = 3 * 65535;

// The layer's depth of the walls: being recorded since depth was cleared, read already this frame (a
// later read would miss what came since), or not known (never cleared, or drawn in a way it cannot
// follow).
enum class Depth { recording, read, unknown };

// Working the walls' depth out pays only where it hides many particles, which the number in view does
// not tell: now and then one frame is drawn without it and the next with it, each primitive drawn with
// back faces culled (a particle) counted, and depth is given until the next such trial only while the
// two frames differ by enough (see pays_from).
struct Judge {
  enum Phase { steady, without, with } phase = without;
  bool pays = true;
  bool asked = false;  // this frame: the game asked for depth
  unsigned drawn = 0;  // this frame's primitives drawn with back faces culled
  unsigned drawn_without = 0;
  unsigned asks = 0;    // since the last trial
  bool always = false;  // every read answered (the bench's pixel comparison)
};
// Primitives the walls' depth must leave out for its few milliseconds to pay (a particle costs the
// browser 5 to 7 microseconds).
constexpr unsigned pays_from = 400;
// Reads between two trials.
constexpr unsigned trial_every = 60;
// Frames between two questions for the browser's GL errors (a second at the display's rate).
constexpr unsigned errors_asked_every = 60;

struct State {
  std::vector<List> lists{1};  // list 0 is never named
  GLuint compiling = 0;
  bool executing = true;  // false while a list is made without being drawn
  // The attributes as they were when a list began that is only made: making it changes none of them.
  float kept_normal[3], kept_color[4], kept_texcoord[2];

  // The primitive between glBegin and glEnd.
  bool in_primitive = false;
  GLenum primitive_mode = GL_TRIANGLES;
  std::vector<Vertex> primitive;

  float normal[3] = {0, 0, 1};
  float color[4] = {1, 1, 1, 1};
  float texcoord[2] = {0, 0};

  GLenum matrix_mode = GL_MODELVIEW;
  // The modelview is the layer's own (the emulation's stays the identity: it gets eye-space vertices).
  float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<std::array<float, 16>> modelview_stack;
  bool normal_known = false;
  float normal_matrix[9];  // the inverse of the modelview's upper 3 x 3, rows for the normals
  // Changes whenever the lights or the material may have: lit lists remember what they were lit by.
  unsigned light_version = 1;

  bool lighting = false;
  bool color_material = false;
  // The other capabilities the attribute stack restores, on or off (GL's defaults: all off).
  bool caps[kept_cap_count] = {};
  bool texturing() const { return caps[cap_index(GL_TEXTURE_2D)]; }
  Light lights[8];
  float model_ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  float material_ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  float material_diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  float material_emission[4] = {0, 0, 0, 1};
  GLboolean color_mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  GLboolean depth_mask = GL_TRUE;
  GLenum alpha_func = GL_ALWAYS;
  GLclampf alpha_ref = 0;
  GLuint texture = 0;
  GLint texture_mode = GL_MODULATE;
  std::vector<Texture> textures;
  GLint unpack_alignment = 4;
  std::vector<GLint> client_attributes;

  // The pending batch: all of one kind (GL_TRIANGLES, GL_LINES or GL_POINTS).
  GLenum batch_kind = GL_TRIANGLES;
  std::vector<Eyevertex> batch;
  std::vector<std::uint16_t> batch_index;  // what the batch draws, of its vertices
  std::vector<Eyevertex> lit;              // one primitive's vertices, before they are put in order
  web::Counts counts;
  GLenum error = GL_NO_ERROR;  // the layer's own, reported before the emulation's
  GLenum cull_face = GL_BACK;
  GLenum front_face = GL_CCW;
  // Whether the projection is a plain perspective one (read from the emulation when needed; forgotten
  // at each change of matrix mode, which any change of the projection comes after).
  int perspective = -1;  // -1 not known yet
  float projection[16];
  GLint viewport[4] = {0, 0, 0, 0};  // as the game set it; 0 x 0 until it does
  std::vector<float> window;         // the kept depth's vertices on the window (see to_window)
  // WebGL cannot read depth back: the layer keeps the walls' depth itself, from the triangles drawn
  // with depth writes since depth was last cleared, made into pixels when the game reads it.
  Depth depth = Depth::unknown;
  std::vector<float> depth_vertices;        // three a vertex, in eye space
  std::vector<std::uint32_t> depth_index;   // three a triangle, of those vertices
  std::vector<std::uint32_t> depth_pixels;  // rows from the viewport's bottom, as the read gives them
  GLclampd clear_depth = 1;
  bool filled = true;     // polygons drawn filled (not as lines or points)
  GLint depth_bits = -1;  // the canvas's, asked once
  Judge judge;
  unsigned unasked_frames = 0;  // since the browser's GL was last asked for its errors
  bool drawn_a_frame = false;   // before the first, while the game starts, every question is asked

  struct Saved {
    GLbitfield mask;
    bool lighting, color_material;
    bool lights_on[8];
    bool caps[kept_cap_count];
    GLboolean color_mask[4];
    GLboolean depth_mask;
    GLenum alpha_func;
    GLclampf alpha_ref;
    GLuint texture;
    GLint texture_mode;
  };
  std::vector<Saved> attributes;

  State() {
    lights[0].diffuse[0] = lights[0].diffuse[1] = lights[0].diffuse[2] = 1;
    batch.reserve(batch_vertices);
    batch_index.reserve(batch_indices);
    primitive.reserve(64);
    lit.reserve(64);
  }
};

State& state() {
  static State* s = new State();
  return *s;
}

List* recording() {
  State& s = state();
  return s.compiling != 0 ? &s.lists[s.compiling] : nullptr;
}

void record(Op op, GLenum value = 0, float a = 0, float b = 0, float c = 0, float d = 0) {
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

void keep_depth();

void draw_batch() {
  State& s = state();
  if (s.batch.empty()) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  const Eyevertex* first = s.batch.data();
  glVertexPointer(3, GL_FLOAT, sizeof(Eyevertex), first->position);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Eyevertex), first->color);
  if (s.texturing()) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Eyevertex), first->texcoord);
  }
  glDrawRangeElements(s.batch_kind, 0, static_cast<GLuint>(s.batch.size() - 1),
                      static_cast<GLsizei>(s.batch_index.size()), GL_UNSIGNED_SHORT, s.batch_index.data());
  ++s.counts.draw_calls;
  keep_depth();
  if (s.texturing()) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  s.batch.clear();
  s.batch_index.clear();
}

// The inverse of the upper 3 x 3, which carries normals to eye space (unnormalised, as on the desktop).
void invert3(const float* m, float* out) {
  const float a = m[0], b = m[4], c = m[8];
  const float d = m[1], e = m[5], f = m[9];
  const float g = m[2], h = m[6], i = m[10];
  const float co_a = e * i - f * h, co_b = f * g - d * i, co_c = d * h - e * g;
  const float det = a * co_a + b * co_b + c * co_c;
  const float k = det != 0 ? 1.0f / det : 0.0f;
  // Row r of the inverse, for n' = n^T M^-1 (normals are rows).
  out[0] = co_a * k, out[1] = (c * h - b * i) * k, out[2] = (b * f - c * e) * k;
  out[3] = co_b * k, out[4] = (a * i - c * g) * k, out[5] = (c * d - a * f) * k;
  out[6] = co_c * k, out[7] = (b * g - a * h) * k, out[8] = (a * e - b * d) * k;
}

void know_normals() {
  State& s = state();
  if (s.normal_known) return;
  invert3(s.modelview, s.normal_matrix);
  s.normal_known = true;
}

// m = m * b, both column-major.
void multiply(float* m, const float* b) {
  float r[16];
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k)
      r[c * 4 + k] =
          m[k] * b[c * 4] + m[4 + k] * b[c * 4 + 1] + m[8 + k] * b[c * 4 + 2] + m[12 + k] * b[c * 4 + 3];
  std::copy(r, r + 16, m);
}

std::uint8_t to_byte(float v) {
  v = std::min(1.0f, std::max(0.0f, v));
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

// Fixed-function lighting of one vertex (no specular: the game's materials have none).
void light(const float* eye, const float* n, const float* color, std::uint8_t* out) {
  State& s = state();
  const float* ambient = s.color_material ? color : s.material_ambient;
  const float* diffuse = s.color_material ? color : s.material_diffuse;
  float sum[3];
  for (int k = 0; k < 3; ++k) sum[k] = s.material_emission[k] + ambient[k] * s.model_ambient[k];
  for (const Light& l : s.lights) {
    if (!l.on) continue;
    float to_light[3];
    if (l.position[3] == 0) {
      for (int k = 0; k < 3; ++k) to_light[k] = l.position[k];
    } else {
      for (int k = 0; k < 3; ++k) to_light[k] = l.position[k] / l.position[3] - eye[k];
    }
    const float length =
        std::sqrt(to_light[0] * to_light[0] + to_light[1] * to_light[1] + to_light[2] * to_light[2]);
    const float facing =
        length > 0 ? (n[0] * to_light[0] + n[1] * to_light[1] + n[2] * to_light[2]) / length : 0;
    const float lit = std::max(0.0f, facing);
    for (int k = 0; k < 3; ++k) sum[k] += ambient[k] * l.ambient[k] + lit * diffuse[k] * l.diffuse[k];
  }
  for (int k = 0; k < 3; ++k) out[k] = to_byte(sum[k]);
  out[3] = to_byte(diffuse[3]);
}

void eye_vertex(const Vertex& v, Eyevertex& out) {
  State& s = state();
  const float* m = s.modelview;
  const float* p = v.position;
  for (int k = 0; k < 3; ++k) out.position[k] = m[k] * p[0] + m[4 + k] * p[1] + m[8 + k] * p[2] + m[12 + k];
  const float* t = v.own_texcoord ? v.texcoord : s.texcoord;
  out.texcoord[0] = t[0];
  out.texcoord[1] = t[1];
  const float* color = v.own_color ? v.color : s.color;
  if (!s.lighting) {
    for (int k = 0; k < 4; ++k) out.color[k] = to_byte(color[k]);
    return;
  }
  const float* n = v.own_normal ? v.normal : s.normal;
  const float* r = s.normal_matrix;
  const float eye_normal[3] = {n[0] * r[0] + n[1] * r[3] + n[2] * r[6],
                               n[0] * r[1] + n[1] * r[4] + n[2] * r[7],
                               n[0] * r[2] + n[1] * r[5] + n[2] * r[8]};
  light(out.position, eye_normal, color, out.color);
}

GLenum kind_of(GLenum mode) {
  switch (mode) {
    case GL_POINTS:
      return GL_POINTS;
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      return GL_LINES;
    default:
      return GL_TRIANGLES;
  }
}

// The vertices of a primitive of the given mode as separate triangles, lines or points, in the order
// a driver splits them (a polygon or quad as a fan from its first vertex).
template <class Emit>
void in_order(GLenum mode, unsigned count, Emit emit) {
  switch (mode) {
    case GL_POINTS:
    case GL_LINES:
    case GL_TRIANGLES:
      for (unsigned i = 0; i < count; ++i) emit(i);
      break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      for (unsigned i = 0; i + 1 < count; ++i) emit(i), emit(i + 1);
      if (mode == GL_LINE_LOOP && count > 2) emit(count - 1), emit(0u);
      break;
    case GL_QUADS:
      for (unsigned q = 0; q + 3 < count; q += 4)
        for (unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) emit(q + k);
      break;
    case GL_QUAD_STRIP:
      for (unsigned q = 0; q + 3 < count; q += 2)
        for (unsigned k : {0u, 1u, 3u, 0u, 3u, 2u}) emit(q + k);
      break;
    case GL_TRIANGLE_STRIP:
      for (unsigned i = 0; i + 2 < count; ++i) {
        if (i % 2 == 0)
          emit(i), emit(i + 1), emit(i + 2);
        else
          emit(i + 1), emit(i), emit(i + 2);
      }
      break;
    default:  // GL_POLYGON, GL_TRIANGLE_FAN
      for (unsigned i = 1; i + 1 < count; ++i) emit(0u), emit(i), emit(i + 1);
      break;
  }
}

// Whether the projection is a plain perspective one, kept with it (read from the emulation once after
// each change).
bool perspective() {
  State& s = state();
  if (s.perspective < 0) {
    float* p = s.projection;
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    s.perspective = p[3] == 0 && p[7] == 0 && p[11] < 0 && p[15] == 0 && p[0] > 0 && p[5] > 0 ? 1 : 0;
  }
  return s.perspective == 1;
}

// Back faces culled here rather than by WebGL, so that they are never sent: as GL culls them, for the
// perspective the game draws in, where a triangle faces away when its eye-space normal (counter-
// clockwise front) points away from the eye at the origin.
bool culls_back_faces() {
  State& s = state();
  return s.caps[cap_index(GL_CULL_FACE)] && s.cull_face == GL_BACK && s.front_face == GL_CCW;
}

// The kept depth's vertices in window coordinates with their depth; x of NaN where a corner is not in
// front of the eye (its triangle may be clipped).
void to_window() {
  State& s = state();
  const float* p = s.projection;
  const float half_w = 0.5f * static_cast<float>(s.viewport[2]),
              half_h = 0.5f * static_cast<float>(s.viewport[3]);
  const float left = static_cast<float>(s.viewport[0]), bottom = static_cast<float>(s.viewport[1]);
  s.window.resize(s.depth_vertices.size());
  float* out = s.window.data();
  for (std::size_t i = 0; i < s.depth_vertices.size(); i += 3, out += 3) {
    const float* e = s.depth_vertices.data() + i;
    const float w = p[3] * e[0] + p[7] * e[1] + p[11] * e[2] + p[15];
    if (!(w > 1e-6f)) {
      out[0] = out[1] = out[2] = std::nanf("");
      continue;
    }
    out[0] = left + ((p[0] * e[0] + p[4] * e[1] + p[8] * e[2] + p[12]) / w + 1) * half_w;
    out[1] = bottom + ((p[1] * e[0] + p[5] * e[1] + p[9] * e[2] + p[13]) / w + 1) * half_h;
    out[2] = 0.5f * ((p[2] * e[0] + p[6] * e[1] + p[10] * e[2] + p[14]) / w + 1);
  }
}

// Whether the triangles drawn now go into the walls' depth (see read_depth): only those whose every
// pixel writes the depth the layer works out. Leaving others out is always safe (it leaves the
// layer's depth farther); the one way of drawing that could write farther ends the record.
bool records_depth() {
  State& s = state();
  // Not while the reads are not given: this frame's will not be.
  const Judge& j = s.judge;
  const bool given = j.always || j.phase == Judge::with || (j.phase == Judge::steady && j.pays);
  return given && s.depth == Depth::recording && s.caps[cap_index(GL_DEPTH_TEST)] && s.depth_mask &&
         s.filled && !s.caps[cap_index(GL_ALPHA_TEST)] && !s.caps[cap_index(GL_SCISSOR_TEST)] &&
         !s.caps[cap_index(GL_POLYGON_OFFSET_FILL)] && !s.texturing() && s.viewport[2] > 0 &&
         s.viewport[3] > 0;
}

// The triangles from index start on (of the vertices from first on) that face away are dropped; a
// primitive none of whose triangles is left takes its vertices back out of the batch.
void drop_unseen(std::size_t start, std::size_t first) {
  State& s = state();
  if (s.batch_kind != GL_TRIANGLES || !culls_back_faces() || !perspective()) return;
  std::vector<std::uint16_t>& index = s.batch_index;
  s.counts.triangles += static_cast<unsigned>(index.size() - start) / 3;
  std::size_t kept = start;
  for (std::size_t i = start; i + 2 < index.size(); i += 3) {
    const float* a = s.batch[index[i]].position;
    const float* b = s.batch[index[i + 1]].position;
    const float* c = s.batch[index[i + 2]].position;
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    if (n[0] * a[0] + n[1] * a[1] + n[2] * a[2] >= 0) continue;
    index[kept] = index[i], index[kept + 1] = index[i + 1], index[kept + 2] = index[i + 2];
    kept += 3;
  }
  s.counts.sent += static_cast<unsigned>(kept - start) / 3;
  if (kept > start) ++s.judge.drawn;
  index.resize(kept);
  if (kept == start) s.batch.resize(first);
}

// The batch's triangles, when they write depth, kept in eye space for the walls' depth: a copy, made
// into pixels only if the game reads depth.
void keep_depth() {
  State& s = state();
  if (s.batch_kind != GL_TRIANGLES || !records_depth() || !perspective()) return;
  const auto base = static_cast<std::uint32_t>(s.depth_vertices.size() / 3);
  for (const Eyevertex& v : s.batch)
    s.depth_vertices.insert(s.depth_vertices.end(), v.position, v.position + 3);
  for (std::uint16_t i : s.batch_index) s.depth_index.push_back(base + i);
}

// One triangle's depth on the window into the layer's depth buffer. The GPU snaps corners to a grid
// of subpixels and works depth out in single precision: a pixel is taken as covered only when its
// centre lies well inside, and its depth is put a little farther than the GPU's could be, so that
// the buffer is never nearer than the real one (a particle judged hidden by it is hidden). Only the
// triangles facing the eye are made: leaving one out only leaves its pixels farther.
void raster_depth(const float* ta, const float* tb, const float* tc) {
  State& s = state();
  for (int k = 0; k < 3; ++k)
    if (std::isnan(ta[k]) || std::isnan(tb[k]) || std::isnan(tc[k])) return;
  const double x[3] = {ta[0], tb[0], tc[0]}, y[3] = {ta[1], tb[1], tc[1]};
  const double z[3] = {ta[2], tb[2], tc[2]};
  const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (!(area > 1e-9)) return;
  // The depth's plane, z0 + dzdx (x - x0) + dzdy (y - y0).
  const double dzdx = ((z[1] - z[0]) * (y[2] - y[0]) - (z[2] - z[0]) * (y[1] - y[0])) / area;
  const double dzdy = ((x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0])) / area;
  constexpr double inside = 1.0 / 16;  // pixels, beyond any snapping of the corners
  const double farther = (std::fabs(dzdx) + std::fabs(dzdy)) * inside + 1e-6;
  // The edges as a x + b y + c, in pixels from the edge, positive inside the (counter-clockwise)
  // triangle.
  double a[3], b[3], c[3], over_a[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const double dx = x[j] - x[i], dy = y[j] - y[i];
    const double length = std::sqrt(dx * dx + dy * dy);
    a[i] = -dy / length, b[i] = dx / length, c[i] = -(a[i] * x[i] + b[i] * y[i]);
    over_a[i] = std::fabs(a[i]) < 1e-12 ? 0 : 1 / a[i];
  }
  const int vx = s.viewport[0], vy = s.viewport[1], vw = s.viewport[2], vh = s.viewport[3];
  const int row_from = std::max(vy, static_cast<int>(std::ceil(std::min({y[0], y[1], y[2]}) - 0.5)));
  const int row_to = std::min(vy + vh - 1, static_cast<int>(std::floor(std::max({y[0], y[1], y[2]}) - 0.5)));
  // In the read's own units (depth 1 is 2^32 - 1), stepped as integers from each row's start worked
  // out in double: a row's steps stray by a unit each at most, far less than the margin added.
  constexpr double units = 4294967295.0;
  const std::int64_t step = static_cast<std::int64_t>(std::ceil(dzdx * units)) + 1;
  for (int row = row_from; row <= row_to; ++row) {
    const double yc = row + 0.5;
    double left = vx, right = vx + vw;
    bool empty = false;
    for (int e = 0; e < 3 && !empty; ++e) {
      const double rest = inside - b[e] * yc - c[e];  // inside where a x >= rest
      if (over_a[e] == 0)
        empty = rest > 0;
      else if (a[e] > 0)
        left = std::max(left, rest * over_a[e]);
      else
        right = std::min(right, rest * over_a[e]);
    }
    if (empty) continue;
    const int from = std::max(vx, static_cast<int>(std::ceil(left - 0.5)));
    const int to = std::min(vx + vw - 1, static_cast<int>(std::floor(right - 0.5)));
    if (from > to) continue;
    std::uint32_t* line =
        s.depth_pixels.data() + static_cast<std::size_t>(row - vy) * static_cast<std::size_t>(vw);
    std::int64_t depth = static_cast<std::int64_t>(
        std::ceil((z[0] + dzdx * (from + 0.5 - x[0]) + dzdy * (yc - y[0]) + farther) * units));
    const std::int64_t last = depth + step * (to - from);
    if (std::min(depth, last) >= 0 && std::max(depth, last) <= 0xffffffff) {
      // The row lies within the depth's range at both ends, and so all along it.
      for (int column = from; column <= to; ++column, depth += step)
        line[column - vx] = std::min(line[column - vx], static_cast<std::uint32_t>(depth));
      continue;
    }
    for (int column = from; column <= to; ++column, depth += step) {
      const auto value =
          static_cast<std::uint32_t>(std::min<std::int64_t>(0xffffffff, std::max<std::int64_t>(0, depth)));
      line[column - vx] = std::min(line[column - vx], value);
    }
  }
}

// The walls' depth over the rectangle, rows from the bottom, as the GPU would give it or farther.
void read_depth(GLint x, GLint y, GLsizei w, GLsizei h, std::uint32_t* out) {
  State& s = state();
  const int vx = s.viewport[0], vy = s.viewport[1], vw = s.viewport[2], vh = s.viewport[3];
  const auto cleared = static_cast<std::uint32_t>(std::ceil(s.clear_depth * 4294967295.0));
  s.depth_pixels.assign(static_cast<std::size_t>(vw) * static_cast<std::size_t>(vh), cleared);
  to_window();
  const float* corners = s.window.data();
  const std::vector<std::uint32_t>& index = s.depth_index;
  for (std::size_t i = 0; i + 2 < index.size(); i += 3)
    raster_depth(corners + 3 * index[i], corners + 3 * index[i + 1], corners + 3 * index[i + 2]);
  for (GLsizei row = 0; row < h; ++row) {
    std::uint32_t* line = out + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
    std::fill(line, line + w, cleared);
    const int py = y + row - vy;
    if (py < 0 || py >= vh) continue;
    // The columns the viewport holds, copied as they are.
    const int from = std::max(x, vx), to = std::min(x + w, vx + vw);
    if (from >= to) continue;
    const std::uint32_t* kept =
        s.depth_pixels.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(vw);
    std::copy(kept + (from - vx), kept + (to - vx), line + (from - x));
  }
  s.depth = Depth::read;
}

// Room in the batch for vertices and indices of kind, the batch drawn first when it has none.
std::size_t make_room(GLenum kind, std::size_t vertices, std::size_t indices) {
  State& s = state();
  if (s.batch_kind != kind || s.batch.size() + vertices > batch_vertices ||
      s.batch_index.size() + indices > batch_indices) {
    draw_batch();
    s.batch_kind = kind;
  }
  const std::size_t start = s.batch.size();
  s.batch.resize(start + vertices);
  return start;
}

void add_indices(const std::uint16_t* indices, std::size_t count, std::size_t base) {
  State& s = state();
  const std::size_t start = s.batch_index.size();
  for (std::size_t i = 0; i < count; ++i)
    s.batch_index.push_back(static_cast<std::uint16_t>(base + indices[i]));
  drop_unseen(start, base);
}

bool same(const Vertex& a, const Vertex& b) {
  return std::equal(a.position, a.position + 3, b.position) && std::equal(a.normal, a.normal + 3, b.normal) &&
         std::equal(a.color, a.color + 4, b.color) && std::equal(a.texcoord, a.texcoord + 2, b.texcoord) &&
         a.own_normal == b.own_normal && a.own_color == b.own_color && a.own_texcoord == b.own_texcoord;
}

// Vertices already in separate triangles, lines or points, lit and queued.
void emit(GLenum kind, const Vertex* vertices, unsigned count) {
  State& s = state();
  if (count == 0) return;
  // A batch holds at most 65 535 vertices: a longer primitive goes in whole pieces.
  const unsigned unit = kind == GL_TRIANGLES ? 3 : kind == GL_LINES ? 2 : 1;
  const unsigned piece = 65535 / unit * unit;
  for (; count > piece; vertices += piece, count -= piece) emit(kind, vertices, piece);
  know_normals();
  const std::size_t start = make_room(kind, count, count);
  for (unsigned i = 0; i < count; ++i) eye_vertex(vertices[i], s.batch[start + i]);
  const std::size_t index_start = s.batch_index.size();
  for (unsigned i = 0; i < count; ++i) s.batch_index.push_back(static_cast<std::uint16_t>(start + i));
  drop_unseen(index_start, start);
}

// A list's primitive: its distinct vertices lit, then its indices.
void emit_indexed(const Command& c, const List& list) {
  State& s = state();
  if (c.index_count == 0) return;
  know_normals();
  const std::size_t start = make_room(c.value, c.count, c.index_count);
  for (unsigned i = 0; i < c.count; ++i) eye_vertex(list.vertices[c.first + i], s.batch[start + i]);
  add_indices(list.indices.data() + c.index_first, c.index_count, start);
}

// With a colour material and only lights at infinity, a vertex's lit colour is the material's
// emission plus its colour times a factor that depends on the normal alone: the model ambient plus,
// per light, its ambient and its diffuse times the normal's facing. A list drawn again and again under
// the same rotation and scale (a particle at each place) keeps its factors and skips the lighting.
bool lit_by_factors() {
  State& s = state();
  if (!s.lighting || !s.color_material) return false;
  for (const Light& l : s.lights)
    if (l.on && l.position[3] != 0) return false;
  return true;
}

void factors(const float* n, float* out) {
  State& s = state();
  const float* r = s.normal_matrix;
  const float e[3] = {n[0] * r[0] + n[1] * r[3] + n[2] * r[6], n[0] * r[1] + n[1] * r[4] + n[2] * r[7],
                      n[0] * r[2] + n[1] * r[5] + n[2] * r[8]};
  for (int k = 0; k < 3; ++k) out[k] = s.model_ambient[k];
  for (const Light& l : s.lights) {
    if (!l.on) continue;
    const float* p = l.position;
    const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const float facing = length > 0 ? (e[0] * p[0] + e[1] * p[1] + e[2] * p[2]) / length : 0;
    const float lit = std::max(0.0f, facing);
    for (int k = 0; k < 3; ++k) out[k] += l.ambient[k] + lit * l.diffuse[k];
  }
}

// A list's primitive, lit by its kept factors (made anew when the rotation, scale or lights changed).
bool emit_lit(Command& c, List& list) {
  State& s = state();
  const Vertex* vertices = list.vertices.data() + c.first;
  for (unsigned i = 0; i < c.count; ++i)
    if (!vertices[i].own_normal) return false;
  know_normals();
  const float* m = s.modelview;
  const float linear[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
  if (list.lit.size() < list.vertices.size() * 3) list.lit.resize(list.vertices.size() * 3);
  float* lit = list.lit.data() + static_cast<std::size_t>(c.first) * 3;
  if (c.lit_version != s.light_version || !std::equal(linear, linear + 9, c.lit_linear)) {
    for (unsigned i = 0; i < c.count; ++i) factors(vertices[i].normal, lit + i * 3);
    std::copy(linear, linear + 9, c.lit_linear);
    c.lit_version = s.light_version;
  }
  const std::size_t start = make_room(c.value, c.count, c.index_count);
  const float* emission = s.material_emission;
  for (unsigned i = 0; i < c.count; ++i) {
    const Vertex& v = vertices[i];
    Eyevertex& out = s.batch[start + i];
    const float* p = v.position;
    for (int k = 0; k < 3; ++k) out.position[k] = m[k] * p[0] + m[4 + k] * p[1] + m[8 + k] * p[2] + m[12 + k];
    const float* t = v.own_texcoord ? v.texcoord : s.texcoord;
    out.texcoord[0] = t[0], out.texcoord[1] = t[1];
    const float* color = v.own_color ? v.color : s.color;
    const float* f = lit + i * 3;
    for (int k = 0; k < 3; ++k) out.color[k] = to_byte(emission[k] + color[k] * f[k]);
    out.color[3] = to_byte(color[3]);
  }
  add_indices(list.indices.data() + c.index_first, c.index_count, start);
  return true;
}

void emit_primitive(GLenum mode, const std::vector<Vertex>& vertices, std::vector<Vertex>& ordered) {
  ordered.clear();
  in_order(mode, static_cast<unsigned>(vertices.size()), [&](unsigned i) { ordered.push_back(vertices[i]); });
  emit(kind_of(mode), ordered.data(), static_cast<unsigned>(ordered.size()));
}

void vertex(float x, float y, float z) {
  State& s = state();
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
    v.own_color = list->sets_color;
    v.own_texcoord = list->sets_texcoord;
  }
  s.primitive.push_back(v);
}

void set_color(float r, float g, float b, float a) {
  State& s = state();
  s.color[0] = r, s.color[1] = g, s.color[2] = b, s.color[3] = a;
  record(Op::color, 0, r, g, b, a);
}

bool lighting_cap(GLenum cap) {
  return cap == GL_LIGHTING || cap == GL_COLOR_MATERIAL || cap == GL_NORMALIZE || cap == GL_RESCALE_NORMAL ||
         (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8);
}

void set_cap(GLenum cap, bool on) {
  State& s = state();
  if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8) s.lights[cap - GL_LIGHT0].on = on;
  if (cap == GL_LIGHTING) s.lighting = on;
  if (cap == GL_COLOR_MATERIAL) s.color_material = on;
  const int kept = cap_index(cap);
  if (kept >= 0) s.caps[kept] = on;
}

void enable(GLenum cap, bool on) {
  State& s = state();
  record(on ? Op::enable : Op::disable, cap);
  if (!s.executing) return;
  // Lighting is the layer's own: the emulation only ever sees lit colours.
  if (lighting_cap(cap)) {
    set_cap(cap, on);
    ++s.light_version;
    return;
  }
  draw_batch();
  set_cap(cap, on);
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

// The modelview's calls stay in the layer and leave the batch alone (it holds eye-space vertices);
// the projection's go to the emulation once the batch, meant for the projection as it was, is drawn.
enum class Matrixop { push, pop, identity, translate, scale, rotate, multiply };

void matrix(Matrixop op, const float* a) {
  State& s = state();
  if (s.matrix_mode != GL_MODELVIEW) {
    draw_batch();
    switch (op) {
      case Matrixop::push:
        return glPushMatrix();
      case Matrixop::pop:
        return glPopMatrix();
      case Matrixop::identity:
        return glLoadIdentity();
      case Matrixop::translate:
        return glTranslatef(a[0], a[1], a[2]);
      case Matrixop::scale:
        return glScalef(a[0], a[1], a[2]);
      case Matrixop::rotate:
        return glRotatef(a[0], a[1], a[2], a[3]);
      case Matrixop::multiply:
        return glMultMatrixf(a);
    }
  }
  s.normal_known = false;
  float* m = s.modelview;
  switch (op) {
    case Matrixop::push: {
      std::array<float, 16> saved;
      std::copy(m, m + 16, saved.begin());
      s.modelview_stack.push_back(saved);
      break;
    }
    case Matrixop::pop:
      if (s.modelview_stack.empty()) return;
      std::copy(s.modelview_stack.back().begin(), s.modelview_stack.back().end(), m);
      s.modelview_stack.pop_back();
      break;
    case Matrixop::identity:
      for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
      break;
    case Matrixop::translate:
      for (int k = 0; k < 4; ++k) m[12 + k] += m[k] * a[0] + m[4 + k] * a[1] + m[8 + k] * a[2];
      break;
    case Matrixop::scale:
      for (int k = 0; k < 4; ++k) m[k] *= a[0], m[4 + k] *= a[1], m[8 + k] *= a[2];
      break;
    case Matrixop::rotate: {
      // As glRotate: about the unit axis, in degrees.
      float x = a[1], y = a[2], z = a[3];
      const float length = std::sqrt(x * x + y * y + z * z);
      if (length == 0) return;
      x /= length, y /= length, z /= length;
      const float radians = a[0] * 3.14159265358979f / 180.0f;
      const float c = std::cos(radians), sn = std::sin(radians), t = 1 - c;
      const float r[16] = {t * x * x + c,
                           t * x * y + sn * z,
                           t * x * z - sn * y,
                           0,
                           t * x * y - sn * z,
                           t * y * y + c,
                           t * y * z + sn * x,
                           0,
                           t * x * z + sn * y,
                           t * y * z - sn * x,
                           t * z * z + c,
                           0,
                           0,
                           0,
                           0,
                           1};
      multiply(m, r);
      break;
    }
    case Matrixop::multiply:
      multiply(m, a);
      break;
  }
}

void replay(GLuint name, int depth);
void bind_texture(GLuint texture);
void texture_mode(GLint mode);
void alpha_func(GLenum func, GLclampf ref);
void push_attrib(GLbitfield mask);
void pop_attrib();

void run(Command& c, List& list, int depth) {
  State& s = state();
  switch (c.op) {
    case Op::primitive:
      if (!lit_by_factors() || !emit_lit(c, list)) emit_indexed(c, list);
      break;
    case Op::enable:
    case Op::disable:
      enable(c.value, c.op == Op::enable);
      break;
    case Op::color:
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
  s.compiling = compiling;
}

void warn_once(const char* what) {
  static std::vector<const char*> told;
  if (std::find(told.begin(), told.end(), what) != told.end()) return;
  told.push_back(what);
  std::fprintf(stderr, "web GL: %s is not kept in display lists\n", what);
}

// Whether this frame's read of depth is answered (see Judge); a read not answered fails, and the game
// then draws every particle in view.
bool gives_depth() {
  Judge& j = state().judge;
  j.asked = true;
  if (j.always) return true;
  if (j.phase == Judge::steady && ++j.asks >= trial_every) j.phase = Judge::without, j.asks = 0;
  if (j.phase == Judge::without) return false;
  return j.phase == Judge::with || j.pays;
}

// At the frame's end: a trial's frame counted.
void judge_frame() {
  Judge& j = state().judge;
  if (j.asked && j.phase == Judge::without) {
    j.drawn_without = j.drawn;
    j.phase = Judge::with;
  } else if (j.asked && j.phase == Judge::with) {
    j.pays = j.drawn + pays_from <= j.drawn_without;
    j.phase = Judge::steady;
  }
  j.asked = false;
  j.drawn = 0;
}

void bind_texture(GLuint texture) {
  draw_batch();
  state().texture = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

// The emulation modulates always; for the game's alpha-only glyphs that is what replacing gives.
void texture_mode(GLint mode) { state().texture_mode = mode; }

void alpha_func(GLenum func, GLclampf ref) {
  State& s = state();
  draw_batch();
  s.alpha_func = func;
  s.alpha_ref = ref;
  glAlphaFunc(func, ref);
}

void push_attrib(GLbitfield mask) {
  State& s = state();
  State::Saved saved{};
  saved.mask = mask;
  saved.lighting = s.lighting;
  saved.color_material = s.color_material;
  for (int i = 0; i < 8; ++i) saved.lights_on[i] = s.lights[i].on;
  std::copy(s.caps, s.caps + kept_cap_count, saved.caps);
  std::copy(s.color_mask, s.color_mask + 4, saved.color_mask);
  saved.depth_mask = s.depth_mask;
  saved.alpha_func = s.alpha_func;
  saved.alpha_ref = s.alpha_ref;
  saved.texture = s.texture;
  saved.texture_mode = s.texture_mode;
  s.attributes.push_back(saved);
}

void pop_attrib() {
  State& s = state();
  if (s.attributes.empty()) return;
  const State::Saved saved = s.attributes.back();
  s.attributes.pop_back();
  // What it puts back is the pop's doing, not calls of a list being made.
  const GLuint compiling = s.compiling;
  s.compiling = 0;
  const auto restore = [&](GLenum cap) { enable(cap, saved.caps[cap_index(cap)]); };
  if (saved.mask & (GL_ENABLE_BIT | GL_LIGHTING_BIT)) {
    enable(GL_LIGHTING, saved.lighting);
    enable(GL_COLOR_MATERIAL, saved.color_material);
    for (int i = 0; i < 8; ++i) enable(GL_LIGHT0 + static_cast<GLenum>(i), saved.lights_on[i]);
  }
  if (saved.mask & GL_ENABLE_BIT)
    for (GLenum cap : kept_caps) restore(cap);
  if (saved.mask & GL_TEXTURE_BIT) {
    restore(GL_TEXTURE_2D);
    bind_texture(saved.texture);
    texture_mode(saved.texture_mode);
  }
  if (saved.mask & GL_COLOR_BUFFER_BIT) {
    restore(GL_BLEND);
    restore(GL_ALPHA_TEST);
    alpha_func(saved.alpha_func, saved.alpha_ref);
    web_glColorMask(saved.color_mask[0], saved.color_mask[1], saved.color_mask[2], saved.color_mask[3]);
  }
  if (saved.mask & GL_DEPTH_BUFFER_BIT) {
    restore(GL_DEPTH_TEST);
    web_glDepthMask(saved.depth_mask);
  }
  s.compiling = compiling;
}

}  // namespace

namespace web {

void flush() {
  draw_batch();
  ++state().unasked_frames;
  state().drawn_a_frame = true;
  judge_frame();
}

void always_give_depth(bool on) { state().judge.always = on; }

Counts take_counts() {
  const Counts counts = state().counts;
  state().counts = Counts{};
  return counts;
}

}  // namespace web

// The calls that must come after what is pending.
#define WEB_GL_DEFINE_PASSED(ret, name, params, args) \
  ret web_##name params {                             \
    if (recording()) warn_once(#name);                \
    draw_batch();                                     \
    return name args;                                 \
  }
extern "C" {
WEB_GL_PASSED_CALLS(WEB_GL_DEFINE_PASSED)
WEB_GLU_PASSED_CALLS(WEB_GL_DEFINE_PASSED)
}
#undef WEB_GL_DEFINE_PASSED

extern "C" {

void web_glPixelStorei(GLenum name, GLint param) {
  State& s = state();
  draw_batch();
  // WebGL 1 knows no row lengths or skips; at their defaults (0) they ask for nothing anyway.
  if (name == GL_UNPACK_ROW_LENGTH || name == GL_UNPACK_SKIP_ROWS || name == GL_UNPACK_SKIP_PIXELS ||
      name == GL_PACK_ROW_LENGTH || name == GL_PACK_SKIP_ROWS || name == GL_PACK_SKIP_PIXELS) {
    if (param != 0) warn_once("a pixel store row length or skip");
    return;
  }
  if (name == GL_UNPACK_ALIGNMENT) s.unpack_alignment = param;
  glPixelStorei(name, param);
}

void web_glBindTexture(GLenum target, GLuint texture) {
  if (target != GL_TEXTURE_2D) {
    draw_batch();
    glBindTexture(target, texture);
    return;
  }
  record(Op::bind_texture, texture);
  if (state().executing) bind_texture(texture);
}

// WebGL 1 takes the image's format as its internal format: the sized formats are named by it.
void web_glTexImage2D(GLenum target, GLint level, GLint inner, GLsizei w, GLsizei h, GLint border, GLenum f,
                      GLenum t, const GLvoid* p) {
  State& s = state();
  draw_batch();
  (void)inner;
  if (f == GL_ALPHA && t == GL_UNSIGNED_BYTE && p != nullptr) {
    // The emulation modulates by the texture's colour, which WebGL reads as black for an alpha-only
    // image: the same alpha under white gives the fragment's own colour, as GL does for alpha images.
    std::vector<GLubyte> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    const auto* alpha = static_cast<const GLubyte*>(p);
    const std::size_t row = (static_cast<std::size_t>(w) + static_cast<std::size_t>(s.unpack_alignment) - 1) /
                            static_cast<std::size_t>(s.unpack_alignment) *
                            static_cast<std::size_t>(s.unpack_alignment);
    for (GLsizei y = 0; y < h; ++y)
      for (GLsizei x = 0; x < w; ++x)
        rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
             3] = alpha[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x)];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(target, level, GL_RGBA, w, h, border, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, s.unpack_alignment);
  } else {
    glTexImage2D(target, level, static_cast<GLint>(f), w, h, border, f, t, p);
  }
  if (target != GL_TEXTURE_2D || level != 0) return;
  const GLint alpha_bits = f == GL_ALPHA || f == GL_RGBA || f == GL_LUMINANCE_ALPHA ? 8 : 0;
  for (Texture& known : s.textures)
    if (known.name == s.texture) {
      known = {s.texture, w, h, alpha_bits};
      return;
    }
  s.textures.push_back({s.texture, w, h, alpha_bits});
}

void web_glGetTexLevelParameteriv(GLenum target, GLint level, GLenum name, GLint* params) {
  State& s = state();
  *params = 0;
  if (target != GL_TEXTURE_2D || level != 0) return;
  for (const Texture& known : s.textures) {
    if (known.name != s.texture) continue;
    if (name == GL_TEXTURE_WIDTH) *params = known.width;
    if (name == GL_TEXTURE_HEIGHT) *params = known.height;
    if (name == GL_TEXTURE_ALPHA_SIZE) *params = known.alpha_bits;
  }
}

// WebGL has no border texels to clamp towards: its edge clamp is the nearest it has.
void web_glTexParameteri(GLenum target, GLenum name, GLint param) {
  draw_batch();
  if ((name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T) && param == GL_CLAMP) param = GL_CLAMP_TO_EDGE;
  glTexParameteri(target, name, param);
}

void web_glTexEnvi(GLenum target, GLenum name, GLint param) {
  if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE) return;
  record(Op::texture_mode, static_cast<GLenum>(param));
  if (state().executing) texture_mode(param);
}

void web_glAlphaFunc(GLenum func, GLclampf ref) {
  record(Op::alpha_func, func, ref);
  if (state().executing) alpha_func(func, ref);
}

void web_glCullFace(GLenum mode) {
  draw_batch();
  state().cull_face = mode;
  glCullFace(mode);
}

void web_glFrontFace(GLenum mode) {
  draw_batch();
  state().front_face = mode;
  glFrontFace(mode);
}

// WebGL reads back colours only: depth comes from the layer's own buffer of the walls (see
// raster_depth), as unsigned ints; any other depth read is refused as GL refuses a format it cannot
// read, and so is a second read before depth is cleared again.
void web_glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, GLvoid* p) {
  State& s = state();
  draw_batch();
  if (f == GL_DEPTH_COMPONENT && t == GL_UNSIGNED_INT && s.depth == Depth::recording && w >= 0 && h >= 0 &&
      gives_depth()) {
    read_depth(x, y, w, h, static_cast<std::uint32_t*>(p));
    return;
  }
  if (f == GL_DEPTH_COMPONENT || f == GL_STENCIL_INDEX) {
    if (s.error == GL_NO_ERROR) s.error = f == GL_DEPTH_COMPONENT ? GL_INVALID_OPERATION : GL_INVALID_ENUM;
    return;
  }
  glReadPixels(x, y, w, h, f, t, p);
}

// The browser's GL is asked for its errors once a second at most: each
// question waits for the browser's GPU process to catch up with every call before it. The layer's
// own errors come at once; the browser also names its own in the page's console as they happen.
GLenum web_glGetError() {
  State& s = state();
  GLenum own = s.error;
  s.error = GL_NO_ERROR;
  if (own == GL_NO_ERROR && (!s.drawn_a_frame || s.unasked_frames >= errors_asked_every)) {
    s.unasked_frames = 0;
    own = glGetError();
  }
  return own;
}

void web_glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  State& s = state();
  draw_batch();
  s.viewport[0] = x, s.viewport[1] = y, s.viewport[2] = w, s.viewport[3] = h;
  // Depth drawn so far was drawn for the old viewport's pixels.
  if (s.depth == Depth::recording) s.depth = Depth::unknown;
  glViewport(x, y, w, h);
}

// A flush hands the GPU what it has so far, so that it can start while more is made; the browser's
// GPU process starts on nothing before the frame is finished in any case, and the batch keeps
// growing instead (it is drawn at the frame's end at the latest).
void web_glFlush() {}

void web_glClear(GLbitfield mask) {
  State& s = state();
  draw_batch();
  if (mask & GL_DEPTH_BUFFER_BIT) {
    // A clear held to a scissor box leaves depth the layer does not know.
    s.depth = s.caps[cap_index(GL_SCISSOR_TEST)] ? Depth::unknown : Depth::recording;
    s.depth_vertices.clear();
    s.depth_index.clear();
  }
  glClear(mask);
}

void web_glClearDepth(GLclampd depth) {
  State& s = state();
  draw_batch();
  s.clear_depth = std::min(1.0, std::max(0.0, static_cast<double>(depth)));
  glClearDepth(depth);
}

// The walls' depth is followed for the tests that keep the nearest only.
void web_glDepthFunc(GLenum func) {
  State& s = state();
  draw_batch();
  if (func != GL_LESS && func != GL_LEQUAL) s.depth = Depth::unknown;
  glDepthFunc(func);
}

void web_glPolygonMode(GLenum face, GLenum mode) {
  State& s = state();
  draw_batch();
  s.filled = mode == GL_FILL;
  glPolygonMode(face, mode);
}

// Answered by the layer where the browser would make the page wait for its GPU process: the viewport
// as set, the depth's bits as they were the first time.
void web_glGetIntegerv(GLenum name, GLint* params) {
  State& s = state();
  if (name == GL_VIEWPORT && s.viewport[2] > 0) {
    std::copy(s.viewport, s.viewport + 4, params);
    return;
  }
  draw_batch();
  if (name == GL_DEPTH_BITS) {
    if (s.depth_bits < 0) glGetIntegerv(GL_DEPTH_BITS, &s.depth_bits);
    *params = s.depth_bits;
    return;
  }
  glGetIntegerv(name, params);
}

void web_glGetDoublev(GLenum name, GLdouble* params) {
  GLfloat values[16] = {};
  web_glGetFloatv(name, values);
  const int count = name == GL_MODELVIEW_MATRIX || name == GL_PROJECTION_MATRIX ? 16
                    : name == GL_DEPTH_RANGE                                    ? 2
                                                                                : 1;
  for (int i = 0; i < count; ++i) params[i] = values[i];
}

// WebGL knows none of the game's hints (they are only hints), and its colours are always smooth.
void web_glHint(GLenum, GLenum) {}
void web_glShadeModel(GLenum) {}

void web_glBegin(GLenum mode) {
  State& s = state();
  s.in_primitive = true;
  s.primitive_mode = mode;
  s.primitive.clear();
}

void web_glEnd() {
  State& s = state();
  if (!s.in_primitive) return;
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
    const std::size_t piece = 65535 / unit * unit;
    for (std::size_t from = 0; from < ordered.size(); from += piece) {
      const std::size_t to = std::min(ordered.size(), from + piece);
      Command made{Op::primitive, kind, {0, 0, 0, 0}, static_cast<unsigned>(list->vertices.size()), 0};
      made.index_first = static_cast<unsigned>(list->indices.size());
      for (std::size_t i = from; i < to; ++i) {
        const std::size_t distinct = list->vertices.size() - made.first;
        std::size_t found = distinct;
        // Only small primitives are searched: a wall list's thousands of faces share few corners.
        if (ordered.size() < 256)
          for (std::size_t k = 0; k < distinct; ++k)
            if (same(list->vertices[made.first + k], ordered[i])) {
              found = k;
              break;
            }
        if (found == distinct) list->vertices.push_back(ordered[i]);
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

void web_glMatrixMode(GLenum mode) {
  State& s = state();
  draw_batch();
  s.matrix_mode = mode;
  s.perspective = -1;
  glMatrixMode(mode);
}

void web_glLoadIdentity() {
  record(Op::identity);
  if (state().executing) matrix(Matrixop::identity, nullptr);
}

void web_glPushMatrix() {
  record(Op::push);
  if (state().executing) matrix(Matrixop::push, nullptr);
}

void web_glPopMatrix() {
  record(Op::pop);
  if (state().executing) matrix(Matrixop::pop, nullptr);
}

void web_glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  record(Op::translate, 0, x, y, z);
  const float a[3] = {x, y, z};
  if (state().executing) matrix(Matrixop::translate, a);
}

void web_glScalef(GLfloat x, GLfloat y, GLfloat z) {
  record(Op::scale, 0, x, y, z);
  const float a[3] = {x, y, z};
  if (state().executing) matrix(Matrixop::scale, a);
}

void web_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  record(Op::rotate, 0, angle, x, y, z);
  const float a[4] = {angle, x, y, z};
  if (state().executing) matrix(Matrixop::rotate, a);
}

void web_glMultMatrixf(const GLfloat* m) {
  if (recording()) warn_once("glMultMatrixf");
  matrix(Matrixop::multiply, m);
}

void web_glLoadMatrixf(const GLfloat* m) {
  if (recording()) warn_once("glLoadMatrixf");
  matrix(Matrixop::identity, nullptr);
  matrix(Matrixop::multiply, m);
}

void web_glEnable(GLenum cap) { enable(cap, true); }
void web_glDisable(GLenum cap) { enable(cap, false); }

GLboolean web_glIsEnabled(GLenum cap) {
  State& s = state();
  if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8) return s.lights[cap - GL_LIGHT0].on;
  if (cap == GL_LIGHTING) return s.lighting;
  if (cap == GL_COLOR_MATERIAL) return s.color_material;
  return glIsEnabled(cap);
}

void web_glLightfv(GLenum light_name, GLenum name, const GLfloat* params) {
  if (recording()) warn_once("glLightfv");
  if (light_name < GL_LIGHT0 || light_name >= GL_LIGHT0 + 8) return;
  State& s = state();
  draw_batch();
  ++s.light_version;
  Light& l = s.lights[light_name - GL_LIGHT0];
  switch (name) {
    case GL_AMBIENT:
      std::copy(params, params + 4, l.ambient);
      break;
    case GL_DIFFUSE:
      std::copy(params, params + 4, l.diffuse);
      break;
    case GL_POSITION: {
      const float* m = s.modelview;
      for (int k = 0; k < 4; ++k)
        l.position[k] =
            m[k] * params[0] + m[4 + k] * params[1] + m[8 + k] * params[2] + m[12 + k] * params[3];
      break;
    }
    default:
      break;
  }
}

void web_glLightf(GLenum, GLenum, GLfloat) { warn_once("glLightf"); }

void web_glMaterialfv(GLenum, GLenum name, const GLfloat* params) {
  State& s = state();
  draw_batch();
  ++s.light_version;
  if (name == GL_AMBIENT || name == GL_AMBIENT_AND_DIFFUSE) std::copy(params, params + 4, s.material_ambient);
  if (name == GL_DIFFUSE || name == GL_AMBIENT_AND_DIFFUSE) std::copy(params, params + 4, s.material_diffuse);
  if (name == GL_EMISSION) std::copy(params, params + 4, s.material_emission);
}

void web_glLightModelfv(GLenum name, const GLfloat* params) {
  State& s = state();
  draw_batch();
  ++s.light_version;
  if (name == GL_LIGHT_MODEL_AMBIENT) std::copy(params, params + 4, s.model_ambient);
}

void web_glGetFloatv(GLenum name, GLfloat* params) {
  State& s = state();
  if (name == GL_CURRENT_COLOR) {
    std::copy(s.color, s.color + 4, params);
    return;
  }
  if (name == GL_MODELVIEW_MATRIX) {
    std::copy(s.modelview, s.modelview + 16, params);
    return;
  }
  // The game never moves the depth range from GL's default.
  if (name == GL_DEPTH_RANGE) {
    params[0] = 0, params[1] = 1;
    return;
  }
  draw_batch();
  glGetFloatv(name, params);
}

void web_glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  State& s = state();
  draw_batch();
  s.color_mask[0] = r, s.color_mask[1] = g, s.color_mask[2] = b, s.color_mask[3] = a;
  glColorMask(r, g, b, a);
}

void web_glDepthMask(GLboolean flag) {
  State& s = state();
  draw_batch();
  s.depth_mask = flag;
  glDepthMask(flag);
}

// The calls the emulation does not have at all, under their own names.

GLuint glGenLists(GLsizei range) {
  State& s = state();
  if (range <= 0) return 0;
  const GLuint first = static_cast<GLuint>(s.lists.size());
  s.lists.resize(s.lists.size() + static_cast<std::size_t>(range));
  return first;
}

void glNewList(GLuint name, GLenum mode) {
  State& s = state();
  if (name == 0 || name >= s.lists.size() || s.compiling != 0) return;
  s.lists[name].commands.clear();
  s.lists[name].vertices.clear();
  s.lists[name].indices.clear();
  s.lists[name].lit.clear();
  s.lists[name].sets_normal = s.lists[name].sets_color = s.lists[name].sets_texcoord = false;
  s.compiling = name;
  s.executing = mode == GL_COMPILE_AND_EXECUTE;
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
  s.executing = true;
}

void glCallList(GLuint name) {
  State& s = state();
  if (s.compiling != 0) {
    record(Op::call, name);
    if (!s.executing) return;
  }
  replay(name, 0);
}

void glDeleteLists(GLuint name, GLsizei range) {
  State& s = state();
  for (GLsizei i = 0; i < range; ++i) {
    const std::size_t n = name + static_cast<std::size_t>(i);
    if (n == 0 || n >= s.lists.size()) continue;
    std::vector<Command>().swap(s.lists[n].commands);
    std::vector<Vertex>().swap(s.lists[n].vertices);
    std::vector<float>().swap(s.lists[n].lit);
    std::vector<std::uint16_t>().swap(s.lists[n].indices);
  }
}

void glPushAttrib(GLbitfield mask) {
  record(Op::push_attrib, mask);
  if (state().executing) push_attrib(mask);
}

void glPopAttrib() {
  record(Op::pop_attrib);
  if (state().executing) pop_attrib();
}

// Only the pixel store's unpacking alignment means anything to WebGL; the rest is the default.
void glPushClientAttrib(GLbitfield) { state().client_attributes.push_back(state().unpack_alignment); }

void glPopClientAttrib() {
  State& s = state();
  if (s.client_attributes.empty()) return;
  web_glPixelStorei(GL_UNPACK_ALIGNMENT, s.client_attributes.back());
  s.client_attributes.pop_back();
}

const GLubyte* gluErrorString(GLenum code) {
  const char* text = "unknown error";
  switch (code) {
    case GL_NO_ERROR:
      text = "no error";
      break;
    case GL_INVALID_ENUM:
      text = "invalid enumerant";
      break;
    case GL_INVALID_VALUE:
      text = "invalid value";
      break;
    case GL_INVALID_OPERATION:
      text = "invalid operation";
      break;
    case GL_STACK_OVERFLOW:
      text = "stack overflow";
      break;
    case GL_STACK_UNDERFLOW:
      text = "stack underflow";
      break;
    case GL_OUT_OF_MEMORY:
      text = "out of memory";
      break;
    default:
      break;
  }
  return reinterpret_cast<const GLubyte*>(text);
}

}  // extern "C"
