// layer_light.cpp: lights, materials and normals as fixed-function GL has them, each vertex lit on the CPU.
#define WEB_GL_LAYER_ITSELF
#include "web/layer_light.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "web/layer_batch.h"

namespace web::layer {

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

}  // namespace web::layer

using namespace web::layer;

extern "C" {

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

}  // extern "C"
