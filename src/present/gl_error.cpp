// gl_error.cpp: the one OpenGL error line a frame may print.
#include "present/gl_error.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <iostream>

namespace drennik {

void error() {
  GLenum code = glGetError();
  if (code != GL_NO_ERROR) std::cerr << "GL_ERROR: " << gluErrorString(code) << std::endl;
}

}  // namespace drennik
