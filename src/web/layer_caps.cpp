// layer_caps.cpp: enables, masks, faces, the alpha test and the attribute stacks as the game sets them.
#define WEB_GL_LAYER_ITSELF
#include "web/layer_caps.h"

#include <GL/gl.h>

#include <algorithm>

#include "web/layer_batch.h"
#include "web/layer_state.h"
#include "web/layer_textures.h"

namespace web::layer {

// These capabilities never reach the emulation through enable(), since the layer does the lighting
// itself; the range check takes in the eight lights GL_LIGHT0 to GL_LIGHT0 + 7.
bool lighting_cap(GLenum cap) {
  return cap == GL_LIGHTING || cap == GL_COLOR_MATERIAL || cap == GL_NORMALIZE || cap == GL_RESCALE_NORMAL ||
         (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8);
}

// Updates the layer's own record only and makes no GL call. GL_LIGHT0 + 2, for example, sets
// lights[2].on; a capability for which cap_index gives a negative number gets no entry in caps.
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
  // Recorded before the executing test, so a list that is only being compiled still gets the
  // command while the current state stays as it is.
  record(on ? Op::enable : Op::disable, cap);
  if (!s.executing) return;
  // Lighting is the layer's own: the emulation only ever sees lit colours.
  if (lighting_cap(cap)) {
    set_cap(cap, on);
    // No batch is drawn on this path: queued vertices already carry their lit colours, so the
    // change touches only vertices queued later.
    ++s.light_version;
    return;
  }
  // Must come before set_cap: drawing the batch reads caps (keep_depth looks at the depth test,
  // for one), and the queued triangles belong to the old values.
  draw_batch();
  set_cap(cap, on);
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

// Does not record, so pop_attrib can use it directly; web_glAlphaFunc does the recording.
void alpha_func(GLenum func, GLclampf ref) {
  State& s = state();
  draw_batch();
  s.alpha_func = func;
  s.alpha_ref = ref;
  glAlphaFunc(func, ref);
}

// Saves everything the layer follows whatever the mask says; the mask is kept with it and only
// decides in pop_attrib what is put back.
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
  // Only for capabilities in kept_caps, because the result of cap_index is used as an index
  // unchecked.
  const auto restore = [&](GLenum cap) { enable(cap, saved.caps[cap_index(cap)]); };
  if (saved.mask & (GL_ENABLE_BIT | GL_LIGHTING_BIT)) {
    enable(GL_LIGHTING, saved.lighting);
    enable(GL_COLOR_MATERIAL, saved.color_material);
    for (int i = 0; i < 8; ++i) enable(GL_LIGHT0 + static_cast<GLenum>(i), saved.lights_on[i]);
  }
  if (saved.mask & GL_ENABLE_BIT)
    for (GLenum cap : kept_caps) restore(cap);
  // As in GL, the texture, colour and depth groups each bring back their own enables, even without
  // GL_ENABLE_BIT; with both bits set the same value is simply set twice.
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

}  // namespace web::layer

using namespace web::layer;

extern "C" {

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

void web_glPolygonMode(GLenum face, GLenum mode) {
  State& s = state();
  draw_batch();
  // records_depth reads this: triangles drawn as lines or points do not cover their whole area, so
  // they must stay out of the walls' depth.
  s.filled = mode == GL_FILL;
  glPolygonMode(face, mode);
}

// WebGL knows none of the game's hints (they are only hints), and its colours are always smooth.
void web_glHint(GLenum, GLenum) {}

void web_glShadeModel(GLenum) {}

void web_glEnable(GLenum cap) { enable(cap, true); }

void web_glDisable(GLenum cap) { enable(cap, false); }

GLboolean web_glIsEnabled(GLenum cap) {
  State& s = state();
  if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8) return s.lights[cap - GL_LIGHT0].on;
  if (cap == GL_LIGHTING) return s.lighting;
  if (cap == GL_COLOR_MATERIAL) return s.color_material;
  return glIsEnabled(cap);
}

void web_glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  State& s = state();
  draw_batch();
  s.color_mask[0] = r, s.color_mask[1] = g, s.color_mask[2] = b, s.color_mask[3] = a;
  glColorMask(r, g, b, a);
}

void web_glDepthMask(GLboolean flag) {
  State& s = state();
  // The pending triangles are drawn under the old mask, which keep_depth reads to decide whether
  // they wrote depth; storing the new flag first would misjudge them.
  draw_batch();
  s.depth_mask = flag;
  glDepthMask(flag);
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

}  // extern "C"
