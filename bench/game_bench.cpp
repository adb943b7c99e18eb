// game_bench.cpp: frames per second of real play (tick and draw) on every shipped level, the present
// frame beside the play frame, and what the parts of a frame cost.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "base/config.h"
#include "base/playclock.h"
#include "base/random.h"
#include "base/tweak.h"
#include "bench_window.h"
#include "game/game.h"
#include "present/particles.h"
#include "present/screenshot.h"
#include "world/frustum.h"
#include "world/levels.h"
#include "world/map.h"
#include "world/walls.h"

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

// Clear, draw the present way or the play way, finish and swap.
void draw_frame(drennik::Game& game, bool present) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (present)
    game.draw_walked();
  else
    game.draw();
  glFinish();
  SDL_GL_SwapBuffers();
}

// One frame of real play as the main loop makes it, on a driven clock of play: the frame's clock
// value, a tick with the probe turning slowly, clear, draw, finish and swap. The present way walks
// the tree lit and draws every particle in view with both sides of every face; the play way replays
// the wall list and culls the particles. Both age the particles the same, so the play way can play
// the level in before either is measured.
struct Play {
  std::unique_ptr<drennik::Game> game;
  Uint32 clock = 100000;

  void frame(bool present) {
    clock += frame_ms;
    drennik::Playclock::drive(clock);
    drennik::Playclock::frame();
    game->action(drennik::ACTION_TURN, 3, 0);
    game->tick(frame_ms);
    draw_frame(*game, present);
  }
};

Play level_in_play(int level, unsigned play_ms) {
  drennik::Random::sseed(level);
  drennik::Playclock::reset();
  Play play;
  play.game = std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL);
  while (play.game->get_level() < level)
    play.game = std::make_unique<drennik::Game>(play.game.get(), drennik::DIFFI_NORMAL);
  for (unsigned t = 0; t < play_ms; t += frame_ms) play.frame(false);
  return play;
}

// Particles in the current view, as the particle pass judges them.
size_t in_view(drennik::Game& game) {
  game.rotrans();
  Frustum* frustum = Frustum::instance();
  frustum->calculate();
  const float radius = 1.5f * Tweak::particle_scale_f();
  size_t n = 0;
  for (const drennik::Particle& p : game.get_particles().list())
    if (frustum->test_point(p.position * Tweak::blockscale_f(), radius)) ++n;
  return n;
}

// Each level's two ways side by side, so that a change in the machine's load falls on both.
void both_ways(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "way"});
  for (int level = 1; level <= 6; ++level) b->Args({level, 0})->Args({level, 1});
}

// The whole frame after 20 s of real play on each level, the present way (0) and the play way (1).
void BM_PlayFrame(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  const bool present = state.range(1) == 0;
  Play play = level_in_play(static_cast<int>(state.range(0)), 20000);
  const size_t particles_before = play.game->get_particles().size();
  const size_t seen_before = in_view(*play.game);
  for (auto _ : state) play.frame(present);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["particles"] = static_cast<double>(particles_before);
  state.counters["in_view"] = static_cast<double>(seen_before);
  state.counters["state"] = play.game->get_state();
  drennik::Playclock::reset();
}
BENCHMARK(BM_PlayFrame)->Apply(both_ways)->Unit(benchmark::kMillisecond)->UseRealTime();

// A crowd: the detector's particles made on the level until 6 000 of them are in the start view, on
// a clock that stands still so none goes; then the frame drawn the present way (0) and the play way (1).
void BM_CrowdFrame(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  const bool present = state.range(1) == 0;
  drennik::Random::sseed(static_cast<unsigned>(state.range(0)));
  drennik::Playclock::reset();
  drennik::Playclock::drive(100000);
  drennik::Playclock::frame();
  auto game = level_played(static_cast<int>(state.range(0)), 0, false);
  while (in_view(*game) < 6000) {
    for (int i = 0; i < 500; ++i) game->addparticle();
  }
  const size_t seen = in_view(*game);
  for (auto _ : state) {
    drennik::Playclock::frame();
    draw_frame(*game, present);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["in_view"] = static_cast<double>(seen);
  state.counters["particles"] = static_cast<double>(game->get_particles().size());
  drennik::Playclock::reset();
}
BENCHMARK(BM_CrowdFrame)->Apply(both_ways)->Unit(benchmark::kMillisecond)->UseRealTime();

// Making the wall list of each level: finding the faces that can be seen and recording them.
void BM_WallList(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  drennik::Map map;
  map.init(drennik::Levels::at(static_cast<int>(state.range(0))).file);
  drennik::Walls walls;
  drennik::find_walls(map.get_root(), &walls);
  for (auto _ : state) {
    map.gen_dl();
    glFinish();
  }
  state.counters["faces"] = static_cast<double>(walls.faces.size());
  state.counters["leaves_seen"] = static_cast<double>(walls.seen_leaves);
  state.counters["leaves_buried"] = static_cast<double>(walls.buried_leaves);
  map.del_dl();
}
BENCHMARK(BM_WallList)->DenseRange(1, 6)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime();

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

// One firing of the probe's near sensor after 20 s of play: its rays walked through the tree and the
// sparks they drop, the whole of what the sensor adds to the frame that casts them (the detector's
// own attempts are not in it). Every level, the probe where its play left it.
void BM_NearSensor(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  auto game = level_played(level, 20000, false);
  size_t dropped = 0;
  for (auto _ : state) {
    const size_t before = game->get_particles().size();
    game->sense();
    state.PauseTiming();
    dropped += game->get_particles().size() - before;
    // The store as play keeps it: each firing's sparks go again before the next.
    if (game->get_particles().size() > before + 1000) game = level_played(level, 20000, false);
    state.ResumeTiming();
  }
  state.counters["sparks"] = static_cast<double>(dropped) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NearSensor)->DenseRange(1, 6)->ArgName("level")->Unit(benchmark::kMicrosecond);

// The whole frame after 20 s of real play by today's rules and by the rules as first built (the
// detector alone), each level played in both and the two frames taken in turns, so a change in the
// machine's load falls on both: the time is today's frame, the counters both and their ratio.
void BM_PlayFrameByRules(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  drennik::Config::set_classic_rules(true);
  Play classic = level_in_play(level, 20000);
  drennik::Config::set_classic_rules(false);
  Play today = level_in_play(level, 20000);
  double today_s = 0;
  double classic_s = 0;
  for (auto _ : state) {
    for (bool first_built : {false, true}) {
      drennik::Config::set_classic_rules(first_built);
      const auto start = std::chrono::steady_clock::now();
      (first_built ? classic : today).frame(false);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      (first_built ? classic_s : today_s) += took;
      if (!first_built) state.SetIterationTime(took);
    }
  }
  drennik::Config::set_classic_rules(false);
  const double frames = static_cast<double>(state.iterations());
  state.counters["today_ms"] = today_s * 1000 / frames;
  state.counters["classic_ms"] = classic_s * 1000 / frames;
  state.counters["ratio"] = today_s / classic_s;
  state.counters["in_view"] = static_cast<double>(in_view(*today.game));
  state.counters["in_view_classic"] = static_cast<double>(in_view(*classic.game));
  drennik::Playclock::reset();
}
BENCHMARK(BM_PlayFrameByRules)->DenseRange(1, 6)->ArgName("level")->UseManualTime()->Unit(benchmark::kMillisecond);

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
      if (::chdir(dir.c_str()) != 0 || drennik::capture_screenshot(width, height, 0) != 1 ||
          ::chdir("..") != 0) {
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
BENCHMARK(BM_RecordingFrame)
    ->DenseRange(0, 2)
    ->ArgName("recorded")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
