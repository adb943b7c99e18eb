// depth_cue.cpp: the fixed-function fog that dims the far sparks.
#include "present/depth_cue.h"

#include <GL/gl.h>

namespace drennik {

void depth_cue_on() {
  const GLfloat black[4] = {0, 0, 0, 1};
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, depth_cue_start);
  glFogf(GL_FOG_END, depth_cue_end);
  glFogfv(GL_FOG_COLOR, black);
  glHint(GL_FOG_HINT, GL_NICEST);
  glEnable(GL_FOG);
}

void depth_cue_off() { glDisable(GL_FOG); }

}  // namespace drennik
