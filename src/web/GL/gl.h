// gl.h (web): the browser's OpenGL emulation with the game's fixed-function calls routed through the
// web layer, which gives the emulation what it lacks (display lists, polygons, the attribute stack,
// lighting as the desktop computes it) and draws each run of like state as one vertex array.
#pragma once

#include_next <GL/gl.h>

#include "web/gl_layer.h"

#ifndef WEB_GL_LAYER_ITSELF
// These are object-like macros, so a name is replaced wherever it stands after this point, even
// without a call's brackets. The real declarations are included above them and keep their names.
// gl_layer.cpp defines the guard first, or its own glClear inside web_glClear would call itself.
#define glClear web_glClear
#define glClearColor web_glClearColor
#define glClearDepth web_glClearDepth
#define glViewport web_glViewport
#define glScissor web_glScissor
#define glHint web_glHint
#define glShadeModel web_glShadeModel
#define glPolygonMode web_glPolygonMode
#define glReadPixels web_glReadPixels
#define glPixelStorei web_glPixelStorei
#define glGetIntegerv web_glGetIntegerv
#define glBindTexture web_glBindTexture
#define glGenTextures web_glGenTextures
#define glDeleteTextures web_glDeleteTextures
#define glTexImage2D web_glTexImage2D
#define glTexSubImage2D web_glTexSubImage2D
#define glTexParameteri web_glTexParameteri
#define glTexParameterf web_glTexParameterf
#define glTexEnvi web_glTexEnvi
#define glTexEnvf web_glTexEnvf
#define glBlendFunc web_glBlendFunc
#define glAlphaFunc web_glAlphaFunc
// Answered from the sizes web_glTexImage2D noted for the texture web_glBindTexture last bound, so
// these three must be routed together.
#define glGetTexLevelParameteriv web_glGetTexLevelParameteriv
#define glDepthFunc web_glDepthFunc
#define glCullFace web_glCullFace
#define glFrontFace web_glFrontFace
#define glFogf web_glFogf
#define glFogi web_glFogi
#define glFogfv web_glFogfv
#define glLineWidth web_glLineWidth
#define glPointSize web_glPointSize
// Draws nothing and leaves the batch pending, whereas glFinish draws it first.
#define glFlush web_glFlush
#define glFinish web_glFinish
#define glLoadMatrixf web_glLoadMatrixf
#define glOrtho web_glOrtho
#define glFrustum web_glFrustum
// Vertices gather in the layer until glEnd splits them: the four corners of a quad become the
// triangles 0, 1, 2 and 0, 2, 3.
#define glBegin web_glBegin
#define glEnd web_glEnd
#define glVertex2f web_glVertex2f
#define glVertex2i web_glVertex2i
#define glVertex3f web_glVertex3f
#define glVertex3i web_glVertex3i
#define glVertex3fv web_glVertex3fv
#define glNormal3f web_glNormal3f
#define glNormal3fv web_glNormal3fv
#define glColor3f web_glColor3f
#define glColor3fv web_glColor3fv
#define glColor4f web_glColor4f
#define glColor3ub web_glColor3ub
#define glColor4ub web_glColor4ub
#define glTexCoord2f web_glTexCoord2f
// The layer's copy of the mode decides whether a matrix call changes its own modelview or goes to
// the emulation, so a mode set past it would send later calls to the wrong matrix.
#define glMatrixMode web_glMatrixMode
#define glLoadIdentity web_glLoadIdentity
#define glPushMatrix web_glPushMatrix
#define glPopMatrix web_glPopMatrix
#define glTranslatef web_glTranslatef
#define glScalef web_glScalef
#define glRotatef web_glRotatef
#define glMultMatrixf web_glMultMatrixf
#define glEnable web_glEnable
#define glDisable web_glDisable
#define glIsEnabled web_glIsEnabled
#define glLightfv web_glLightfv
#define glLightf web_glLightf
#define glMaterialfv web_glMaterialfv
#define glLightModelfv web_glLightModelfv
#define glGetFloatv web_glGetFloatv
#define glColorMask web_glColorMask
#define glDepthMask web_glDepthMask
#endif
