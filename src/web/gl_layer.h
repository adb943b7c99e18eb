// gl_layer.h: OpenGL 1.1 as the game speaks it, on top of the browser's GL emulation.
//
// The emulation lacks display lists, GL_POLYGON, the attribute stack and GLU's error strings, draws
// stray triangles for quads given one normal, and always normalises normals (the desktop does not, so
// scaled models lit there come out brighter). The layer records lists itself, turns every primitive
// into triangles, transforms and lights each vertex on the CPU as fixed-function GL does, and hands
// the emulation one unlit vertex array in eye space for each run of primitives drawn in like state:
// a frame of thousands of particles, each its own list call, is then a draw call or two.
#pragma once

#include <GL/gl.h>

#include "web/gl_calls.h"

#define WEB_GL_DECLARE(ret, name, params, args) ret web_##name params;

extern "C" {
WEB_GL_PASSED_CALLS(WEB_GL_DECLARE)
WEB_GLU_PASSED_CALLS(WEB_GL_DECLARE)
WEB_GL_OWN_CALLS(WEB_GL_DECLARE)
}

#undef WEB_GL_DECLARE

namespace web {

// Draws the pending batch now; the frame's end and any call the layer does not know must come after it.
void flush();
// What was handed to the emulation since the last call of this (for the bench's counters).
struct Counts {
  unsigned draw_calls = 0;
  unsigned triangles = 0;  // drawn with back faces culled (the particles'), as the game drew them
  unsigned sent = 0;       // of those, sent on (facing the eye)
};
Counts take_counts();

// The particles in view from which the pass is to judge them by the walls' depth in the browser: the
// layer works that depth out itself, for a few milliseconds, which pays only once many are hidden
// (the layer also tries now and then whether it does, and gives none while it does not).
constexpr int depth_cull_from = 1000;
// On: every read of depth is answered, paying or not (for comparing pictures).
void always_give_depth(bool on);

}  // namespace web
