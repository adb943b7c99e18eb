/* frame_grab.c: preloaded into a game, keeps chosen frames as raw pixels. $DRENNIK_GRAB_FRAMES lists
 * frame numbers (blank-separated, counted from 1 by the SDL_GL_SwapBuffers calls); each such frame is
 * read from the finished back buffer just before its swap and written as $DRENNIK_GRAB_DIR/frame-N.rgba:
 * the viewport's width and height as two decimal numbers on a line, then its RGBA rows, bottom first,
 * as the browser's canvas gives them to the page tests. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int wanted(unsigned long frame) {
  const char* list = getenv("DRENNIK_GRAB_FRAMES");
  if (!list) return 0;
  for (char* end = NULL;; list = end) {
    const unsigned long number = strtoul(list, &end, 10);
    if (end == list) return 0;
    if (number == frame) return 1;
  }
}

static void grab(unsigned long frame) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const size_t size = (size_t)viewport[2] * (size_t)viewport[3] * 4;
  unsigned char* pixels = malloc(size > 0 ? size : 1);
  const char* dir = getenv("DRENNIK_GRAB_DIR");
  char path[4096];
  if (!pixels || !dir || snprintf(path, sizeof path, "%s/frame-%lu.rgba", dir, frame) >= (int)sizeof path) {
    free(pixels);
    return;
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  FILE* out = fopen(path, "wb");
  if (out) {
    fprintf(out, "%d %d\n", viewport[2], viewport[3]);
    fwrite(pixels, 1, size, out);
    fclose(out);
  }
  free(pixels);
}

void SDL_GL_SwapBuffers(void) {
  static void (*real)(void);
  static unsigned long swaps;
  if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
  if (wanted(++swaps)) grab(swaps);
  if (real) real();
}
