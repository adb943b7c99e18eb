// layer_batch.h: primitives as separate triangles, lines or points, lit and queued in one batch that
// goes to the emulation as one vertex array whenever the state it was made in changes.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "web/layer_state.h"

namespace web::layer {

// Hands the pending batch to the emulation (and keeps its triangles for the walls' depth).
void draw_batch();

// The separate kind a primitive's mode is drawn as: GL_TRIANGLES, GL_LINES or GL_POINTS.
GLenum kind_of(GLenum mode);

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

// Whether the projection is a plain perspective one.
bool perspective();

// Room in the batch for vertices and indices of kind; the index of the first vertex.
std::size_t make_room(GLenum kind, std::size_t vertices, std::size_t indices);
// A primitive's indices from base on, its triangles facing away dropped.
void add_indices(const std::uint16_t* indices, std::size_t count, std::size_t base);
// Whether two vertices are the same in every attribute.
bool same(const Vertex& a, const Vertex& b);
// Vertices already in separate triangles, lines or points, lit and queued.
void emit(GLenum kind, const Vertex* vertices, unsigned count);
// A list's primitive: its distinct vertices lit, then its indices.
void emit_indexed(const Command& c, const List& list);
// A primitive of any mode given outside a list.
void emit_primitive(GLenum mode, const std::vector<Vertex>& vertices, std::vector<Vertex>& ordered);

}  // namespace web::layer
