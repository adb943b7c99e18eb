// bench_main.cpp: runs every benchmark; the drawing ones share one real window opened here.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/main.h"
#include "base/config.h"
#include "base/tweak.h"
#include "bench_window.h"
#include "present/particles.h"
#include "world/cube.h"
#include "world/map.h"

namespace {
// Owned by SDL, which frees it in SDL_Quit, so nothing here frees it; null until a window has been
// opened.
SDL_Surface* surface = nullptr;
}

bool bench_window(int w, int h) {
  // Asking again for the same size returns before SDL is touched, so the GL context and the lists
  // made in it stay.
  if (surface && surface->w == w && surface->h == h) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  surface = SDL_SetVideoMode(w, h, 0, SDL_OPENGL);
  return surface != nullptr;
}

bool bench_game_window(int w, int h) {
  if (!bench_window(w, h)) return false;
  drennik::Config::resolution(w, h);
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The cast keeps the aspect ratio fractional: 800 x 600 gives 1.33, where integer division would
  // give 1.
  gluPerspective(Tweak::fov_f(), static_cast<double>(w) / h, 0.1f, 250);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  drennik::light();
  static bool lists_made = false;
  if (!lists_made) {
    drennik::Cube::gen_dl();
    drennik::Particles::load("");
    lists_made = true;
  }
  const char* source = std::getenv("DRENNIK_SOURCE_DIR");
  drennik::Map::set_path(std::string(source != nullptr ? source : ".") + "/data/");
  return true;
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken its own flags out of argv, so anything left after the program
  // name is unknown and ends the run before any benchmark starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (surface) SDL_Quit();
  return 0;
}
