// layer_state.h: what the web layer keeps between calls: the lists, the attributes, the matrices, the
// lights, the pending batch and the walls' depth, and the recording of calls into a list.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "web/gl_layer.h"

namespace web::layer {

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

inline State& state() {
  static State* s = new State();
  return *s;
}

inline List* recording() {
  State& s = state();
  return s.compiling != 0 ? &s.lists[s.compiling] : nullptr;
}

// A call made while a list is recorded, kept in it (attributes given inside a primitive ride on its
// vertices instead).
void record(Op op, GLenum value = 0, float a = 0, float b = 0, float c = 0, float d = 0);

// Said once for each call a list cannot keep.
void warn_once(const char* what);

inline std::uint8_t to_byte(float v) {
  v = std::min(1.0f, std::max(0.0f, v));
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace web::layer
