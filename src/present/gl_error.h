// gl_error.h: the one OpenGL error line a frame may print.
#pragma once

namespace drennik {

// Reports one pending OpenGL error as a "GL_ERROR: " line on standard error.
void error();

}  // namespace drennik
