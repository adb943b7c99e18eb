/* swap_count.c: preloaded into a game, counts the frames it shows. Each SDL_GL_SwapBuffers adds one
 * to the number kept in the file $DRENNIK_SWAP_COUNT, so a script can read how many frames were shown
 * between two moments without touching the game. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

void SDL_GL_SwapBuffers(void) {
  static void (*real)(void);
  static unsigned long swaps;
  static int fd = -2;
  if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
  if (real) real();
  ++swaps;
  if (fd == -2) {
    const char* path = getenv("DRENNIK_SWAP_COUNT");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }
  if (fd < 0) return;
  char text[32];
  const int n = snprintf(text, sizeof text, "%20lu\n", swaps);
  if (n > 0 && pwrite(fd, text, (size_t)n, 0) != n) fd = -1;
}
