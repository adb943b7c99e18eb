// game_bench.cpp: frames per second of the real game frame (tick and draw) on every shipped level.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_window.h"
#include "game/game.h"
#include "present/particles.h"
#include "shell/random.h"
#include "world/frustum.h"
#include "world/map.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;
constexpr unsigned frame_ms = 16;

bool ready() {
  static bool done = false;
  if (!done) done = bench_game_window(width, height);
  return done;
}

std::unique_ptr<drennik::Game> level_played(int level, unsigned warmup_ms, bool turning) {
  drennik::Random::sseed(level);
  auto game = std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL);
  while (game->get_level() < level) game = std::make_unique<drennik::Game>(game.get(), drennik::DIFFI_NORMAL);
  for (unsigned t = 0; t < warmup_ms; t += frame_ms) {
    if (turning) game->action(drennik::ACTION_TURN, 3, 0);
    game->tick(frame_ms);
  }
  return game;
}

// The level is first played for warmup_ms of game time in frame-sized ticks with the probe
// turning slowly on the spot, so the detector has filled the store; then every iteration is one
// whole frame as the main loop makes it: tick, clear, draw, and a finish so the GPU work counts.
void BM_GameFrame(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  const unsigned warmup_ms = static_cast<unsigned>(state.range(1));
  auto game = level_played(level, warmup_ms, true);
  const size_t particles_before = game->get_particles().size();
  for (auto _ : state) {
    game->action(drennik::ACTION_TURN, 3, 0);
    game->tick(frame_ms);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game->draw();
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["particles"] = static_cast<double>(particles_before);
  state.counters["particles_end"] = static_cast<double>(game->get_particles().size());
  state.counters["state"] = game->get_state();
}

// The tick alone, after the same 20 s: movement with its collision test, and the detector. A level
// whose clock nears its end is replaced, untimed, so every timed tick is one of play.
void BM_GameTick(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  auto game = level_played(level, 20000, false);
  for (auto _ : state) {
    // Forward and back cancel, so the probe stays inside while the detector keeps firing.
    game->action(drennik::ACTION_FORWARD);
    game->action(drennik::ACTION_BACKWARD);
    game->action(drennik::ACTION_TURN, 3, 0);
    game->tick(frame_ms);
    if (game->get_elapsed() > 85000) {
      state.PauseTiming();
      game.reset();
      game = level_played(level, 20000, false);
      state.ResumeTiming();
    }
  }
  state.counters["state"] = game->get_state();
}
BENCHMARK(BM_GameTick)->DenseRange(1, 6)->ArgName("level")->Unit(benchmark::kMicrosecond);

// The level's walls alone from the same view, drawn as the frame draws them: the share of a frame
// that is the map's walk.
void BM_GameWalls(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  auto game = level_played(static_cast<int>(state.range(0)), 0, false);
  for (auto _ : state) {
    game->action(drennik::ACTION_TURN, 3, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game->rotrans();
    Frustum::instance()->calculate();
    game->get_map().debug_draw(true);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameWalls)->DenseRange(1, 6)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime();

// Level, then game time played before measuring: 20 s as asked, 10 s for the store's steady size.
BENCHMARK(BM_GameFrame)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {20000, 10000}})
    ->ArgNames({"level", "warmup_ms"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
