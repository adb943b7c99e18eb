// frame_bench.cpp: frames whose ways are interleaved frame by frame in one run, so that the machine's
// load falls on every way alike: the text overlay up or down, the particle culls on a crowd, real play
// against the walls alone, and the shipped recorded runs played back as fast as they go.
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/playclock.h"
#include "base/random.h"
#include "base/tweak.h"
#include "bench_window.h"
#include "game/game.h"
#include "present/font_ogl.h"
#include "present/help.h"
#include "present/level_title.h"
#include "present/overlay.h"
#include "present/part.h"
#include "present/particle_cells.h"
#include "present/particles.h"
#include "present/wall_depth.h"
#include "world/frustum.h"

extern char** environ;

namespace {

constexpr int width = 800;
constexpr int height = 600;
constexpr unsigned frame_ms = 16;

bool ready() {
  static bool done = false;
  if (!done && bench_game_window(width, height)) {
    Font_ogl::genlist();
    done = true;
  }
  return done;
}

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The main thread's processor time in the last frame: with LP_NUM_THREADS=0 the driver rasterises on
// it too, so this is the frame's whole work, whatever else the machine runs.
double last_frame_work = 0;

// Seconds one frame takes from its first call to the swap, the drawing finished.
template <typename Draw>
double frame_seconds(Draw&& draw) {
  const double work = thread_seconds();
  const auto start = std::chrono::steady_clock::now();
  draw();
  glFinish();
  SDL_GL_SwapBuffers();
  last_frame_work = thread_seconds() - work;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A level played from its start on a driven clock, the probe standing where the level puts it and
// looking the way the level begins; every tick is followed by its frame, as in the game.
struct Play {
  std::unique_ptr<drennik::Game> game;
  Uint32 clock = 100000;

  void tick() {
    clock += frame_ms;
    drennik::Playclock::drive(clock);
    drennik::Playclock::frame();
    game->tick(frame_ms);
  }
  void draw() {
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game->draw();
  }
  // The walls alone from the same view: the floor of a frame of this level.
  void walls() {
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game->rotrans();
    Frustum::instance()->calculate();
    game->get_map().draw();
  }
};

Play played(int level, unsigned ms) {
  drennik::Random::sseed(static_cast<unsigned>(level));
  drennik::Playclock::reset();
  Play play;
  play.game = std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL);
  while (play.game->get_level() < level)
    play.game = std::make_unique<drennik::Game>(play.game.get(), drennik::DIFFI_NORMAL);
  for (unsigned t = 0; t < ms; t += frame_ms) {
    play.tick();
    frame_seconds([&] { play.draw(); });
  }
  return play;
}

size_t in_view(drennik::Game& game) {
  glLoadIdentity();
  game.rotrans();
  Frustum* frustum = Frustum::instance();
  frustum->calculate();
  const float radius = 1.5f * Tweak::particle_scale_f();
  size_t n = 0;
  for (const drennik::Particle& p : game.get_particles().list())
    if (frustum->test_point(p.position * Tweak::blockscale_f(), radius)) ++n;
  return n;
}

// The ways of one row, one frame each in turn: milliseconds per frame of each, averaged over the run,
// and the main thread's work, as counters named after the ways.
struct Ways {
  std::vector<std::string> names;
  std::vector<double> seconds, work;
  // Every frame's time, for the median: on a loaded machine a few frames wait whole milliseconds for
  // a core, which moves the mean of a short row more than the difference being measured.
  std::vector<std::vector<double>> times;

  explicit Ways(std::vector<std::string> ways)
      : names(std::move(ways)), seconds(names.size(), 0), work(names.size(), 0), times(names.size()) {}

  template <typename Draw>
  double frame(size_t way, Draw&& draw) {
    const double s = frame_seconds(draw);
    seconds[way] += s;
    work[way] += last_frame_work;
    times[way].push_back(s);
    return s;
  }
  double median_ms(size_t way) const {
    std::vector<double> sorted = times[way];
    if (sorted.empty()) return 0;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    return 1000 * sorted[sorted.size() / 2];
  }
  double ms(benchmark::State& state, size_t way) const {
    return 1000 * seconds[way] / static_cast<double>(state.iterations());
  }
  void report(benchmark::State& state) const {
    const double frames = static_cast<double>(state.iterations());
    for (size_t i = 0; i < names.size(); ++i) {
      state.counters[names[i] + "_ms"] = ms(state, i);
      state.counters[names[i] + "_fps"] = frames / seconds[i];
      state.counters[names[i] + "_work_ms"] = 1000 * work[i] / frames;
      state.counters[names[i] + "_median_ms"] = median_ms(i);
    }
  }
};

// The first level's frame with the help and the title over it against the same frame without them:
// what the text costs. The two ways swap places every frame, so neither always follows the other.
// Range 0 draws the text as shipped, a quad a line; 1 through the glyph lists, as where no texture can
// be made, a frame of those costing so much more that it gets a row of its own, so as not to slow the
// frames after it; 2 a quad a glyph from the glyph texture.
void BM_TextOverlay(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  Play play = played(1, 1000);
  Ways ways({"down", "up"});
  auto frame = [&](size_t way) {
    play.draw();
    if (way == 0) return;
    drennik::ortho2d(0, 0);
    drennik::Help::controls();
    drennik::Help::gameplay();
    drennik::Leveltitle::draw(1);
    drennik::ortho2d_off();
  };
  const E_FontWay ways_by_range[] = {FONT_LINES, FONT_LISTS, FONT_GLYPHS};
  Font_ogl::use(ways_by_range[state.range(0)]);
  size_t first = 0;
  for (auto _ : state) {
    double total = 0;
    for (size_t way : {first, 1 - first}) total += ways.frame(way, [&] { frame(way); });
    first = 1 - first;
    state.SetIterationTime(total);
  }
  Font_ogl::use(FONT_LINES);
  ways.report(state);
  state.counters["apart_ms"] = ways.ms(state, 1) - ways.ms(state, 0);
  state.counters["apart_median_ms"] = ways.median_ms(1) - ways.median_ms(0);
  drennik::Playclock::reset();
}
BENCHMARK(BM_TextOverlay)
    ->DenseRange(0, 2)
    ->ArgName("way")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5);

// How the particle pass may leave out particles that cannot show: the cells' occlusion queries alone
// (as where the depth read-back fails), the walls' depth as shipped, or neither.
// The facing lists (each particle drawn from the triangles that can face the eye) or the whole model.
struct Cull {
  const char* name;
  bool queries, depth, facing;
};
const Cull culls[] = {{"queries", true, false, true},
                      {"depth", true, true, true},
                      {"neither", false, false, true},
                      {"depth_whole", true, true, false}};

void cull(const Cull& way) {
  drennik::Particlecells::use_queries(way.queries);
  drennik::Walldepth::use_reads(way.depth);
  models::part::use_facing(way.facing);
}

const Cull& shipped = culls[1];

// How many particles in view are not buried and pass at least one sample in front of the walls, each
// asked alone with an occlusion query of its own: what no cull against the walls could leave out.
size_t showing(Play& play) {
  auto gen = reinterpret_cast<PFNGLGENQUERIESARBPROC>(SDL_GL_GetProcAddress("glGenQueriesARB"));
  auto begin = reinterpret_cast<PFNGLBEGINQUERYARBPROC>(SDL_GL_GetProcAddress("glBeginQueryARB"));
  auto end = reinterpret_cast<PFNGLENDQUERYARBPROC>(SDL_GL_GetProcAddress("glEndQueryARB"));
  auto result =
      reinterpret_cast<PFNGLGETQUERYOBJECTUIVARBPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuivARB"));
  auto remove = reinterpret_cast<PFNGLDELETEQUERIESARBPROC>(SDL_GL_GetProcAddress("glDeleteQueriesARB"));
  if (!gen || !begin || !end || !result || !remove) return 0;
  play.walls();
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  Frustum* frustum = Frustum::instance();
  const float s = Tweak::particle_scale_f();
  std::vector<GLuint> queries;
  for (const drennik::Particle& particle : play.game->get_particles().list()) {
    const C3_tpl<float> w = particle.position * Tweak::blockscale_f();
    if (particle.buried || !frustum->test_point(w, 1.5f * s)) continue;
    GLuint query = 0;
    gen(1, &query);
    begin(GL_SAMPLES_PASSED_ARB, query);
    glPushMatrix();
    glTranslatef(w.x, w.y, w.z);
    glScalef(s, s, s);
    glTranslatef(-0.5f, -0.5f, -0.5f);
    models::part::dldraw();
    glPopMatrix();
    end(GL_SAMPLES_PASSED_ARB);
    queries.push_back(query);
  }
  size_t passing = 0;
  for (GLuint query : queries) {
    GLuint samples = 0;
    result(query, GL_QUERY_RESULT_ARB, &samples);
    passing += samples != 0;
    remove(1, &query);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  return passing;
}

// A crowd: the detector's particles made on the level until 6 000 are in the start view, on a clock
// that stands still so none goes; the frame drawn each way of the particle pass in turn.
void BM_CrowdWays(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  drennik::Random::sseed(static_cast<unsigned>(state.range(0)));
  drennik::Playclock::reset();
  drennik::Playclock::drive(100000);
  drennik::Playclock::frame();
  Play play;
  play.game = std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL);
  while (play.game->get_level() < state.range(0))
    play.game = std::make_unique<drennik::Game>(play.game.get(), drennik::DIFFI_NORMAL);
  while (in_view(*play.game) < 6000)
    for (int i = 0; i < 500; ++i) play.game->addparticle();
  const size_t seen = in_view(*play.game);
  std::vector<std::string> names;
  for (const Cull& way : culls) names.push_back(way.name);
  Ways ways(names);
  std::vector<double> drawn(names.size(), 0);
  for (auto _ : state) {
    double total = 0;
    for (size_t i = 0; i < names.size(); ++i) {
      cull(culls[i]);
      drennik::Playclock::frame();
      total += ways.frame(i, [&] { play.draw(); });
      drawn[i] += play.game->get_particles().drawn_last();
    }
    state.SetIterationTime(total);
  }
  cull(shipped);
  ways.report(state);
  for (size_t i = 0; i < names.size(); ++i)
    state.counters[names[i] + "_drawn"] = drawn[i] / static_cast<double>(state.iterations());
  state.counters["in_view"] = static_cast<double>(seen);
  state.counters["showing"] = static_cast<double>(showing(play));
  drennik::Playclock::reset();
}
BENCHMARK(BM_CrowdWays)
    ->DenseRange(1, 6)
    ->ArgName("level")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// Real play after 20 s at each level's start, looking the way the level begins: frames of play (tick and
// drawing) with the particle pass as shipped, with the queries alone and with the depth read back
// whatever the crowd, the drawing without its tick, the walls alone from the same view, and play with
// each particle drawn as the whole model rather than from its facing list.
void BM_PlayAgainstWalls(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display");
    return;
  }
  Play play = played(static_cast<int>(state.range(0)), 20000);
  const size_t seen = in_view(*play.game);
  Ways ways({"play", "play_queries", "play_depth_always", "draw", "walls", "play_whole"});
  double drawn = 0;
  for (auto _ : state) {
    cull(shipped);
    double total = ways.frame(0, [&] {
      play.tick();
      play.draw();
    });
    drawn += play.game->get_particles().drawn_last();
    cull(culls[0]);
    total += ways.frame(1, [&] {
      play.tick();
      play.draw();
    });
    cull(shipped);
    drennik::Particles::cull_by_depth_from(0);
    total += ways.frame(2, [&] {
      play.tick();
      play.draw();
    });
    drennik::Particles::cull_by_depth_from(drennik::Particles::depth_cull_fewest);
    total += ways.frame(3, [&] { play.draw(); });
    total += ways.frame(4, [&] { play.walls(); });
    cull(culls[3]);
    total += ways.frame(5, [&] {
      play.tick();
      play.draw();
    });
    cull(shipped);
    state.SetIterationTime(total);
    // A level whose time runs out is played in afresh, untimed.
    if (play.game->get_state() != drennik::STATE_PLAYING) {
      state.PauseTiming();
      play = played(static_cast<int>(state.range(0)), 20000);
      state.ResumeTiming();
    }
  }
  cull(shipped);
  ways.report(state);
  state.counters["play_over_walls"] = ways.seconds[0] / ways.seconds[4];
  state.counters["in_view"] = static_cast<double>(seen);
  state.counters["drawn"] = drawn / static_cast<double>(state.iterations());
  state.counters["showing"] = static_cast<double>(showing(play));
  drennik::Playclock::reset();
}
BENCHMARK(BM_PlayAgainstWalls)
    ->DenseRange(1, 6)
    ->ArgName("level")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

namespace fs = std::filesystem;

fs::path build_dir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }
fs::path source_dir() {
  if (const char* dir = std::getenv("DRENNIK_SOURCE_DIR")) return dir;
  return build_dir().parent_path();
}

// The shipped recorded runs played back as fast as they go by the real game, as a player would run
// -timedemo: the game's own figure, frames a second from its first frame to its last.
void BM_Timedemo(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display");
    return;
  }
  std::vector<fs::path> demos;
  for (const auto& entry : fs::directory_iterator(source_dir() / "demos"))
    if (entry.path().extension() == ".demo") demos.push_back(entry.path());
  std::sort(demos.begin(), demos.end());
  const size_t which = static_cast<size_t>(state.range(0));
  if (which >= demos.size()) {
    state.SkipWithError("no such demo");
    return;
  }
  const std::string binary = (build_dir() / "drennik").string();
  const fs::path work = fs::temp_directory_path() / ("drennik_timedemo_" + std::to_string(getpid()));
  fs::create_directories(work);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
  const std::string log = (work / "out.txt").string();
  double fps_sum = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {binary, "-timedemo", demos[which].string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the playback did not end well");
      break;
    }
    std::FILE* out = std::fopen(log.c_str(), "r");
    char line[256];
    double fps = 0;
    while (out && std::fgets(line, sizeof line, out)) {
      unsigned long frames = 0;
      double seconds = 0;
      if (std::sscanf(line, "%lu frames, %lf seconds, %lf frames a second", &frames, &seconds, &fps) == 3)
        break;
    }
    if (out) std::fclose(out);
    fps_sum += fps;
    state.SetIterationTime(fps > 0 ? 1 / fps : 0);
  }
  fs::remove_all(work);
  state.SetLabel(demos[which].filename().string());
  state.counters["fps"] = fps_sum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Timedemo)
    ->DenseRange(0, 5)
    ->ArgName("demo")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
