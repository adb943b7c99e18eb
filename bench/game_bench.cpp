// game_bench.cpp: frames per second of the real game frame (tick and draw) on every shipped level.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_window.h"
#include "game/game.h"
#include "present/particles.h"
#include "shell/random.h"
#include "shell/util.h"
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

// One frame of play as the main loop makes it, the probe turning slowly: tick, clear, draw.
void play_frame(drennik::Game& game) {
  game.action(drennik::ACTION_TURN, 3, 0);
  game.tick(frame_ms);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  game.draw();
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
    play_frame(*game);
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

// The picture written the plain way, for comparison: made as the game makes it, then written
// straight to the name (which follows a link and replaces whatever is there).
void plain_picture(int w, int h, const std::string& name) {
  std::string bmp;
  if (!drennik::screenshot_bmp(w, h, &bmp)) return;
  if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
    std::fwrite(bmp.data(), 1, bmp.size(), file);
    std::fclose(file);
  }
}

// A frame of level 1 as F11 records it, against the same frame not recorded: 0 plays only, 1 also
// saves the picture as the game does (in memory, then a fresh file linked into place), 2 saves it
// the plain way. Pictures go to a scratch directory in the working directory and are removed,
// untimed, after each frame.
void BM_RecordingFrame(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  const int how = static_cast<int>(state.range(0));
  char pattern[] = "bench_recording_XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no scratch directory");
    return;
  }
  const std::string dir = pattern;
  const std::string name = dir + "/" + drennik::screenshot_name(1);
  auto game = level_played(1, 10000, true);
  for (auto _ : state) {
    play_frame(*game);
    if (how == 1) {
      if (::chdir(dir.c_str()) != 0 || drennik::record_screenshot(width, height, 0) != 1 || ::chdir("..") != 0) {
        state.SkipWithError("the picture was not written");
        break;
      }
    } else if (how == 2) {
      plain_picture(width, height, name);
    }
    glFinish();
    state.PauseTiming();
    std::remove(name.c_str());
    state.ResumeTiming();
  }
  ::rmdir(dir.c_str());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordingFrame)->DenseRange(0, 2)->ArgName("recorded")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
