/* slow_swap.c: preloaded into a game, makes its first frames slow to show, as on a machine without
 * 3D acceleration: each of the first $DRENNIK_SLOW_SWAPS calls of SDL_GL_SwapBuffers (1 when unset)
 * waits $DRENNIK_SLOW_SWAP_MS milliseconds (700 when unset) before it swaps. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <time.h>

static long setting(const char* name, long fallback) {
  const char* text = getenv(name);
  return text && *text ? strtol(text, NULL, 10) : fallback;
}

void SDL_GL_SwapBuffers(void) {
  static void (*real)(void);
  static long swaps;
  if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
  if (swaps++ < setting("DRENNIK_SLOW_SWAPS", 1)) {
    const long ms = setting("DRENNIK_SLOW_SWAP_MS", 700);
    struct timespec wait = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
  }
  if (real) real();
}
