// render_bench.cpp: frames per second of the particle pass against one prerecorded list of the same picture.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "base/tweak.h"
#include "bench_window.h"
#include "present/part.h"
#include "present/particles.h"
#include "world/frustum.h"
#include "world/map.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;

// The game's view: 75 degrees, lit by one white light, depth tested.
bool setup_view() {
  if (!bench_window(width, height)) return false;
  if (models::part_dl == 0) {
    std::streambuf* saved = std::cout.rdbuf(nullptr);
    drennik::Particles::load("");
    std::cout.rdbuf(saved);
  }
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(Tweak::fov_f(), static_cast<double>(width) / height, 0.1, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat from_viewer[4] = {0.3f, 0.6f, 1.0f, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, from_viewer);
  glClearColor(0, 0, 1, 1);
  Frustum::instance()->calculate();
  return true;
}

// n particles scattered over the view 20 to 60 units ahead, all alive for the whole run.
void fill(drennik::Particles& store, int n, std::uint32_t now) {
  std::srand(77);
  auto unit = [] { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); };
  for (int i = 0; i < n; ++i) {
    const float depth = 20 + 40 * unit();
    const C3_tpl<float> world{(unit() - 0.5f) * depth * 1.4f, (unit() - 0.5f) * depth * 1.0f, -depth};
    store.add(drennik::Particle(world * (1.0f / Tweak::blockscale_f()), 19996 + i % 4, now));
  }
}

// Window, view and a store of state.range(0) live particles; false (and the run skipped) without a display.
bool prepare(benchmark::State& state, drennik::Particles& store, std::uint32_t now) {
  if (!setup_view()) {
    state.SkipWithError("no display");
    return false;
  }
  fill(store, static_cast<int>(state.range(0)), now);
  return true;
}

void frame_done(benchmark::State& state) {
  glFinish();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ParticlesDraw(benchmark::State& state) {
  drennik::Particles store;
  const std::uint32_t now = SDL_GetTicks();
  if (!prepare(state, store, now)) return;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Frustum::instance()->stat_reset();
    store.draw(now);
    glFinish();
  }
  if (Frustum::instance()->drawn_count != static_cast<std::uint32_t>(state.range(0)))
    state.SkipWithError("not all in view");
  state.counters["visible"] = static_cast<double>(Frustum::instance()->drawn_count);
  frame_done(state);
}

// The floor: the very same calls recorded once into a single list and replayed.
void BM_ParticlesFloor(benchmark::State& state) {
  drennik::Particles store;
  const std::uint32_t now = SDL_GetTicks();
  if (!prepare(state, store, now)) return;
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  store.draw(now);
  glEndList();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(list);
    glFinish();
  }
  glDeleteLists(list, 1);
  frame_done(state);
}

// A dense level: the root split evenly down to the given depth, about half of the leaves solid.
void dense(drennik::Block& block, int depth, unsigned& seed) {
  if (depth == 0) {
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) & 1) block.deactivate();
    return;
  }
  block.split();
  for (unsigned i = 0; i < 8; ++i) dense(*block.get_child(i), depth - 1, seed);
}

// The whole level cube in view from outside one corner, camera set and frustum computed as in play.
bool wall_view() {
  if (!setup_view()) return false;
  gluLookAt(130, 110, 150, 40, 40, 40, 0, 1, 0);
  Frustum::instance()->calculate();
  return true;
}

void walls_done(benchmark::State& state, const drennik::Map& map) {
  state.counters["leaves"] = static_cast<double>(map.get_root().count_leaves());
  state.counters["drawn"] = static_cast<double>(Frustum::instance()->drawn_count);
  frame_done(state);
}

// Walking the tree every frame, culling each leaf.
void BM_WallsWalk(benchmark::State& state) {
  if (!wall_view()) return state.SkipWithError("no display");
  drennik::Map map;
  unsigned seed = 5;
  dense(map.get_root(), static_cast<int>(state.range(0)), seed);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Frustum::instance()->stat_reset();
    Frustum::instance()->calculate();
    map.debug_draw(false);
    glFinish();
  }
  walls_done(state, map);
}

// The floor: the same leaves recorded once into the map's display list and replayed.
void BM_WallsList(benchmark::State& state) {
  if (!wall_view()) return state.SkipWithError("no display");
  drennik::Map map;
  unsigned seed = 5;
  dense(map.get_root(), static_cast<int>(state.range(0)), seed);
  Frustum::instance()->stat_reset();
  map.gen_dl();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map.draw();
    glFinish();
  }
  walls_done(state, map);
}

BENCHMARK(BM_WallsWalk)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WallsList)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_ParticlesDraw)->Arg(0)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticlesFloor)->Arg(0)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
