// startup_bench.cpp: how long the real game takes from launch to its first frame, in two measured halves.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/main_loop.h"
#include "bench_window.h"
#include "game/game.h"
#include "present/font_ogl.h"
#include "present/particles.h"
#include "world/cube.h"
#include "world/map.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game binary beside this benchmark's directory, as the build lays them out.
std::string game_binary() {
  if (const char* dir = std::getenv("DRENNIK_BINARY_DIR")) return std::string(dir) + "/drennik";
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "drennik").string();
}

std::string data_dir() {
  if (const char* dir = std::getenv("DRENNIK_SOURCE_DIR")) return std::string(dir) + "/data/";
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "data/").string();
}

// Launch of the real binary until it has set everything up and is about to build the first level:
// process start, the X connection and GL context, font lists, speed test, sound device and the data
// search through the shipped samples, particle model and cube lists. The line it prints last before
// the first level marks the moment.
void BM_LaunchToFirstLevel(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display");
    return;
  }
  const std::string binary = game_binary();
  const std::string data = data_dir();
  const fs::path work = fs::temp_directory_path() / ("drennik_startup_" + std::to_string(getpid()));
  fs::create_directories(work);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string marker = "Uploading Models: ";

  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {binary, "-dir", data};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const fs::path previous = fs::current_path();
    fs::current_path(work);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      state.SkipWithError("cannot start the game");
      break;
    }

    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while (text.find(marker) == std::string::npos && (got = read(out[0], buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(got));
    const auto ready = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(ready - start).count());

    // SDL turns the signal into a closed window: the game ends as a player would end it.
    kill(child, SIGTERM);
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (text.find(marker) == std::string::npos) {
      state.SkipWithError("the game did not get through its start-up");
      break;
    }
  }
  fs::remove_all(work);
}
BENCHMARK(BM_LaunchToFirstLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The rest of the way to the first frame: the first level is built and the loop shows its first frame,
// help and all, as start-up hands over to it.
void BM_FirstLevelToFirstFrame(benchmark::State& state) {
  if (!bench_window(800, 600) || !drennik::setmode(800, 600, false)) {
    state.SkipWithError("no window");
    return;
  }
  // What start-up has done by then.
  Font_ogl::genlist();
  drennik::Map::set_path(data_dir());
  drennik::Particles::load(data_dir());
  drennik::Cube::gen_dl();
  drennik::light();
  for (auto _ : state) {
    drennik::Mainloop loop(std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL));
    loop.update();
    loop.draw();
    glFinish();
  }
}
BENCHMARK(BM_FirstLevelToFirstFrame)->Unit(benchmark::kMillisecond);

// The speed test's own frame: one line of text in 2D and the swap. Start-up calls the machine slow at
// 600 ms and more.
void BM_SpeedTestFrame(benchmark::State& state) {
  if (!bench_window(800, 600) || !drennik::setmode(800, 600, false)) {
    state.SkipWithError("no window");
    return;
  }
  Font_ogl::genlist();
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  for (auto _ : state) {
    // Should the slow screen come up, the queued Escape answers it at once.
    state.PauseTiming();
    SDL_PushEvent(&escape);
    state.ResumeTiming();
    const bool fast = drennik::testspeed();
    glFinish();
    state.PauseTiming();
    SDL_Event left;
    while (SDL_PollEvent(&left)) {
    }
    state.ResumeTiming();
    if (!fast) {
      state.SkipWithError("the slow screen came up");
      break;
    }
  }
}
BENCHMARK(BM_SpeedTestFrame)->Unit(benchmark::kMillisecond);

}  // namespace
