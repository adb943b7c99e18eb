// gl_calls.h: the fixed-function calls the web layer completes, one line each, for its shadow header.
// Each X(return, name, parameters, arguments) is one call of OpenGL 1.1 or GLU; the layer defines
// web_<name> and the shadow <GL/gl.h> routes the game's <name> to it.

// Calls that may not wait behind the pending batch: the layer draws what it holds, then passes them on.
#define WEB_GL_PASSED_CALLS(X)                                                                 \
  X(void, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))        \
  X(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                   \
  X(void, glGenTextures, (GLsizei n, GLuint * textures), (n, textures))                        \
  X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                \
  X(void, glTexSubImage2D,                                                                     \
    (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t,   \
     const GLvoid* p),                                                                         \
    (target, level, x, y, w, h, f, t, p))                                                      \
  X(void, glTexParameterf, (GLenum target, GLenum name, GLfloat param), (target, name, param)) \
  X(void, glTexEnvf, (GLenum target, GLenum name, GLfloat param), (target, name, param))       \
  X(void, glBlendFunc, (GLenum source, GLenum destination), (source, destination))             \
  X(void, glFogf, (GLenum name, GLfloat param), (name, param))                                 \
  X(void, glFogi, (GLenum name, GLint param), (name, param))                                   \
  X(void, glFogfv, (GLenum name, const GLfloat* params), (name, params))                       \
  X(void, glLineWidth, (GLfloat width), (width))                                               \
  X(void, glPointSize, (GLfloat size), (size))                                                 \
  X(void, glFinish, (), ())                                                                    \
  X(void, glOrtho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f),   \
    (l, r, b, t, n, f))                                                                        \
  X(void, glFrustum, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f), \
    (l, r, b, t, n, f))

// Each entry becomes a function that draws the pending batch and then makes the real call:
// gluOrtho2D yields web_gluOrtho2D(GLdouble l, ...), ending in gluOrtho2D(l, r, b, t). The batch
// holds eye-space vertices that meet the projection only when drawn, so changing it first would
// move shapes already queued. Parameters and arguments each stand in brackets so that their commas
// stay within one macro argument. While a display list is being made, such a call is not recorded:
// it warns once and takes effect at once. An entry added here also needs its #define in the shadow
// <GL/glu.h>, or the game's calls bypass the layer.
#define WEB_GLU_PASSED_CALLS(X)                                                          \
  X(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble near, GLdouble far), \
    (fovy, aspect, near, far))                                                           \
  X(void, gluOrtho2D, (GLdouble l, GLdouble r, GLdouble b, GLdouble t), (l, r, b, t))

// Calls the layer answers itself: recorded into lists, kept as state, or turned into vertices.
#define WEB_GL_OWN_CALLS(X)                                                                           \
  X(void, glReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, GLvoid * p),     \
    (x, y, w, h, f, t, p))                                                                            \
  X(GLenum, glGetError, (), ())                                                                       \
  X(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                         \
  X(void, glClear, (GLbitfield mask), (mask))                                                         \
  X(void, glClearDepth, (GLclampd depth), (depth))                                                    \
  X(void, glDepthFunc, (GLenum func), (func))                                                         \
  X(void, glFlush, (), ())                                                                            \
  X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode))                                    \
  X(void, glGetIntegerv, (GLenum name, GLint * params), (name, params))                               \
  X(void, glGetDoublev, (GLenum name, GLdouble * params), (name, params))                             \
  X(void, glFrontFace, (GLenum mode), (mode))                                                         \
  X(void, glCullFace, (GLenum mode), (mode))                                                          \
  X(void, glLoadMatrixf, (const GLfloat* m), (m))                                                     \
  X(void, glTexParameteri, (GLenum target, GLenum name, GLint param), (target, name, param))          \
  X(void, glPixelStorei, (GLenum name, GLint param), (name, param))                                   \
  X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                          \
  X(void, glTexImage2D,                                                                               \
    (GLenum target, GLint level, GLint inner, GLsizei w, GLsizei h, GLint border, GLenum f, GLenum t, \
     const GLvoid* p),                                                                                \
    (target, level, inner, w, h, border, f, t, p))                                                    \
  X(void, glTexEnvi, (GLenum target, GLenum name, GLint param), (target, name, param))                \
  X(void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref))                                      \
  X(void, glGetTexLevelParameteriv, (GLenum target, GLint level, GLenum name, GLint * params),        \
    (target, level, name, params))                                                                    \
  X(void, glHint, (GLenum target, GLenum mode), (target, mode))                                       \
  X(void, glShadeModel, (GLenum mode), (mode))                                                        \
  X(void, glBegin, (GLenum mode), (mode))                                                             \
  X(void, glEnd, (), ())                                                                              \
  X(void, glVertex2f, (GLfloat x, GLfloat y), (x, y))                                                 \
  X(void, glVertex2i, (GLint x, GLint y), (x, y))                                                     \
  X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                   \
  X(void, glVertex3i, (GLint x, GLint y, GLint z), (x, y, z))                                         \
  X(void, glVertex3fv, (const GLfloat* v), (v))                                                       \
  X(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                   \
  X(void, glNormal3fv, (const GLfloat* v), (v))                                                       \
  X(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))                                    \
  X(void, glColor3fv, (const GLfloat* v), (v))                                                        \
  X(void, glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                      \
  X(void, glColor4fv, (const GLfloat* v), (v))                                                        \
  X(void, glColor3ub, (GLubyte r, GLubyte g, GLubyte b), (r, g, b))                                   \
  X(void, glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a))                     \
  X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t))                                               \
  X(void, glMatrixMode, (GLenum mode), (mode))                                                        \
  X(void, glLoadIdentity, (), ())                                                                     \
  X(void, glPushMatrix, (), ())                                                                       \
  X(void, glPopMatrix, (), ())                                                                        \
  X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                 \
  X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                     \
  X(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))              \
  X(void, glMultMatrixf, (const GLfloat* m), (m))                                                     \
  X(void, glEnable, (GLenum cap), (cap))                                                              \
  X(void, glDisable, (GLenum cap), (cap))                                                             \
  X(GLboolean, glIsEnabled, (GLenum cap), (cap))                                                      \
  X(void, glLightfv, (GLenum light, GLenum name, const GLfloat* params), (light, name, params))       \
  X(void, glLightf, (GLenum light, GLenum name, GLfloat param), (light, name, param))                 \
  X(void, glMaterialfv, (GLenum face, GLenum name, const GLfloat* params), (face, name, params))      \
  X(void, glLightModelfv, (GLenum name, const GLfloat* params), (name, params))                       \
  X(void, glGetFloatv, (GLenum name, GLfloat * params), (name, params))                               \
  X(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))            \
  X(void, glDepthMask, (GLboolean flag), (flag))
