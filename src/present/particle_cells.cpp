// particle_cells.cpp: one occlusion query per occupied cell, all sent before the first answer is read.
#include "present/particle_cells.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstring>

#include "base/tweak.h"
#include "world/cube.h"

namespace drennik {

namespace {

// Null until look_up() fills them, so they may be called only once available() has returned true.
PFNGLGENQUERIESARBPROC gen_queries = nullptr;
PFNGLBEGINQUERYARBPROC begin_query = nullptr;
PFNGLENDQUERYARBPROC end_query = nullptr;
PFNGLGETQUERYOBJECTUIVARBPROC query_result = nullptr;
PFNGLGETQUERYIVARBPROC query_info = nullptr;

int offered = -1;  // -1 not looked up yet, 0 no, 1 yes
bool wanted = true;
// One query per cell, indexed by cell number and shared by every Particlecells object.
GLuint queries[Particlecells::count] = {};

// The near plane cuts boxes that reach the eye; such a box is counted as seen without asking.
constexpr float eye_margin = 0.25f;

// The extension string is checked first because SDL may return a non-null address even for a
// function the driver does not support.
bool look_up() {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (extensions == nullptr || std::strstr(extensions, "GL_ARB_occlusion_query") == nullptr) return false;
  gen_queries = reinterpret_cast<PFNGLGENQUERIESARBPROC>(SDL_GL_GetProcAddress("glGenQueriesARB"));
  begin_query = reinterpret_cast<PFNGLBEGINQUERYARBPROC>(SDL_GL_GetProcAddress("glBeginQueryARB"));
  end_query = reinterpret_cast<PFNGLENDQUERYARBPROC>(SDL_GL_GetProcAddress("glEndQueryARB"));
  query_result =
      reinterpret_cast<PFNGLGETQUERYOBJECTUIVARBPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuivARB"));
  query_info = reinterpret_cast<PFNGLGETQUERYIVARBPROC>(SDL_GL_GetProcAddress("glGetQueryivARB"));
  if (!gen_queries || !begin_query || !end_query || !query_result || !query_info) return false;
  // A counter of no bits is the driver's way of saying it cannot count.
  GLint bits = 0;
  query_info(GL_SAMPLES_PASSED_ARB, GL_QUERY_COUNTER_BITS_ARB, &bits);
  if (bits <= 0) return false;
  gen_queries(Particlecells::count, queries);
  return true;
}

// The camera's position in world units, from a modelview of rotations and a translation.
C3_tpl<float> eye() {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // The matrix is stored by columns, so each sum below is the transposed rotation applied to the
  // translation, then negated: unrotated with translation (0, 0, -5), the eye is at (0, 0, 5).
  const float tx = m[12], ty = m[13], tz = m[14];
  return {-(m[0] * tx + m[1] * ty + m[2] * tz), -(m[4] * tx + m[5] * ty + m[6] * tz),
          -(m[8] * tx + m[9] * ty + m[10] * tz)};
}

bool holds(const Box3_tpl<float>& box, C3_tpl<float> p) {
  return box.min.x - eye_margin <= p.x && p.x <= box.max.x + eye_margin && box.min.y - eye_margin <= p.y &&
         p.y <= box.max.y + eye_margin && box.min.z - eye_margin <= p.z && p.z <= box.max.z + eye_margin;
}

void draw_box(const Box3_tpl<float>& box) {
  const C3_tpl<float> size(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z);
  glBegin(GL_QUADS);
  for (const auto& face : Cube::face_corners)
    for (const std::int32_t* corner : face)
      glVertex3f(box.min.x + corner[0] * size.x, box.min.y + corner[1] * size.y,
                 box.min.z + corner[2] * size.z);
  glEnd();
}

}  // namespace

std::uint16_t Particlecells::cell_of(C3_tpl<float> world) {
  auto index = [](float v) {
    const int i = static_cast<int>(v / edge);
    return i < 0 ? 0 : i >= per_edge ? per_edge - 1 : i;
  };
  // x varies fastest: (17, 3, 80) gives indices 2, 0 and 10, the last clamped to 9, hence cell
  // 902. The highest is 999.
  return static_cast<std::uint16_t>(index(world.x) + per_edge * (index(world.y) + per_edge * index(world.z)));
}

bool Particlecells::available() {
  // The answer is kept apart from the switch, so turning queries off and on never generates the
  // query names twice.
  if (offered < 0) offered = look_up() ? 1 : 0;
  return wanted && offered == 1;
}

void Particlecells::use_queries(bool on) { wanted = on; }

// Clears only the cells listed last frame, not all thousand. Their boxes stay stale until add()
// resets them.
void Particlecells::begin() {
  for (int i = 0; i < used_count; ++i) {
    filled[used[i]] = false;
    visible[used[i]] = false;
  }
  used_count = 0;
  particle_count = 0;
}

void Particlecells::add(std::uint16_t cell, const Box3_tpl<float>& box) {
  ++particle_count;
  // The flag lists a cell once per frame however many particles it holds, so used cannot overflow.
  if (!filled[cell]) {
    filled[cell] = true;
    boxes[cell] = Box3_tpl<float>();
    used[used_count++] = cell;
  }
  boxes[cell].add(box.min);
  boxes[cell].add(box.max);
}

void Particlecells::all_seen() {
  for (int i = 0; i < used_count; ++i) visible[used[i]] = true;
}

// Call after the frame's last add(), with the depth test already on: it is not enabled here. With
// 127 particles nothing is asked; with 128 the queries run if available.
void Particlecells::test() {
  if (particle_count < fewest_asked || !available()) {
    all_seen();
    return;
  }
  const C3_tpl<float> camera = eye();
  // These three groups cover the lighting and culling switches, the colour mask and the depth
  // mask, all put back by glPopAttrib().
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Without this a box would write depth and could hide the boxes and particles drawn after it.
  glDepthMask(GL_FALSE);
  for (int i = 0; i < used_count; ++i) {
    const std::uint16_t cell = used[i];
    if (holds(boxes[cell], camera)) continue;
    begin_query(GL_SAMPLES_PASSED_ARB, queries[cell]);
    draw_box(boxes[cell]);
    end_query(GL_SAMPLES_PASSED_ARB);
  }
  glPopAttrib();
  for (int i = 0; i < used_count; ++i) {
    const std::uint16_t cell = used[i];
    // Must be the same test with the same camera as in the first loop: a cell skipped there has no
    // query from this frame to read.
    if (holds(boxes[cell], camera)) {
      visible[cell] = true;
      continue;
    }
    GLuint samples = 0;
    // This call waits until the result is ready, so asking and reading cell by cell would stall
    // once per cell.
    query_result(queries[cell], GL_QUERY_RESULT_ARB, &samples);
    visible[cell] = samples > 0;
  }
}

}  // namespace drennik
