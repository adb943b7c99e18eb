// bench_main.cpp: runs every benchmark; the drawing ones share one real window opened here.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench_window.h"

namespace {
SDL_Surface* surface = nullptr;
}

bool bench_window(int w, int h) {
  if (surface && surface->w == w && surface->h == h) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  surface = SDL_SetVideoMode(w, h, 0, SDL_OPENGL);
  return surface != nullptr;
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (surface) SDL_Quit();
  return 0;
}
