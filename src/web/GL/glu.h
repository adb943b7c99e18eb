// glu.h (web): the browser's GLU, its projection calls routed through the web layer (which draws what
// it holds before the projection changes); the error strings it lacks come from the layer.
#pragma once

#include_next <GL/glu.h>

#include "web/gl_layer.h"

#ifndef WEB_GL_LAYER_ITSELF
#define gluPerspective web_gluPerspective
#define gluOrtho2D web_gluOrtho2D
#endif
