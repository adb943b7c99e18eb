// layer_textures.h: the bound texture and how it is applied, as the layer follows them for lists and
// the attribute stack.
#pragma once

#include <GL/gl.h>

namespace web::layer {

// Binds a 2D texture (the batch drawn first).
void bind_texture(GLuint texture);
// The texture environment's mode, kept for the attribute stack.
void texture_mode(GLint mode);

}  // namespace web::layer
