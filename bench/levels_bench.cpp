// levels_bench.cpp: how long the shipped levels take to load from their files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "world/map.h"

namespace {

const char* const level_names[] = {"level_easy1", "level_easy2", "level_stair", "level_atrium",
                                   "level_rooms", "level_so",    "save"};

std::string data_dir() {
  if (const char* dir = std::getenv("DRENNIK_SOURCE_DIR")) return std::string(dir) + "/data/";
  namespace fs = std::filesystem;
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "data/").string();
}

// The game's own load: Map::init reads the file by name from the data directory.
void BM_LevelLoad(benchmark::State& state) {
  const char* name = level_names[state.range(0)];
  drennik::Map::set_path(data_dir());
  size_t leaves = 0;
  for (auto _ : state) {
    drennik::Map map;
    map.init(name);
    leaves = map.get_root().count_leaves();
    benchmark::DoNotOptimize(leaves);
  }
  state.SetLabel(name);
  state.counters["leaves"] = static_cast<double>(leaves);
  if (leaves <= 8) state.SkipWithError("level file not found or empty");
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
