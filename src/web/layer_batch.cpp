// layer_batch.cpp: the batch: room made, indices added, back faces dropped before they are sent, drawn.
#define WEB_GL_LAYER_ITSELF
#include "web/layer_batch.h"

#include <GL/gl.h>

#include <algorithm>

#include "web/layer_depth.h"
#include "web/layer_light.h"

namespace web::layer {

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

void emit_primitive(GLenum mode, const std::vector<Vertex>& vertices, std::vector<Vertex>& ordered) {
  ordered.clear();
  in_order(mode, static_cast<unsigned>(vertices.size()), [&](unsigned i) { ordered.push_back(vertices[i]); });
  emit(kind_of(mode), ordered.data(), static_cast<unsigned>(ordered.size()));
}

}  // namespace web::layer
