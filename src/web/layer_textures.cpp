// layer_textures.cpp: textures as WebGL takes them: alpha images under white, GL_CLAMP as the edge's
// clamp, the sizes the emulation cannot be asked for, the pixel store's defaults.
#define WEB_GL_LAYER_ITSELF
#include "web/layer_textures.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "web/layer_batch.h"
#include "web/layer_state.h"

namespace web::layer {

void bind_texture(GLuint texture) {
  draw_batch();
  state().texture = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

// The emulation modulates always; for the game's alpha-only glyphs that is what replacing gives.
void texture_mode(GLint mode) { state().texture_mode = mode; }

}  // namespace web::layer

using namespace web::layer;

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

}  // extern "C"
