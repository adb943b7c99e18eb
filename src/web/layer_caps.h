// layer_caps.h: the capabilities and the attribute stack: lighting's kept by the layer, the rest passed
// on once the batch is drawn.
#pragma once

#include <GL/gl.h>

namespace web::layer {

// glEnable or glDisable of cap (recorded into a list being made).
void enable(GLenum cap, bool on);
// The alpha test's function and reference.
void alpha_func(GLenum func, GLclampf ref);
// glPushAttrib and glPopAttrib of what the layer follows.
void push_attrib(GLbitfield mask);
void pop_attrib();

}  // namespace web::layer
