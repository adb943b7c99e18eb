// gl_layer.cpp: the layer's face: the frame's end, its counts, the calls passed on after the batch, and
// the questions it answers itself where the browser would make the page wait.
#define WEB_GL_LAYER_ITSELF
#include "web/gl_layer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "web/layer_batch.h"
#include "web/layer_depth.h"
#include "web/layer_state.h"

using namespace web::layer;

namespace web {

void flush() {
  draw_batch();
  ++state().unasked_frames;
  state().drawn_a_frame = true;
  judge_frame();
}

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

// A flush hands the GPU what it has so far, so that it can start while more is made; the browser's
// GPU process starts on nothing before the frame is finished in any case, and the batch keeps
// growing instead (it is drawn at the frame's end at the latest).
void web_glFlush() {}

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
