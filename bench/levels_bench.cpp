// levels_bench.cpp: how long the shipped levels take to load from their files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "world/levels.h"
#include "world/map.h"

namespace {

std::string data_dir() {
  if (const char* dir = std::getenv("DRENNIK_SOURCE_DIR")) return std::string(dir) + "/data/";
  namespace fs = std::filesystem;
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "data/").string();
}

// The game's own load: Map::init reads the file by name from the data directory.
void BM_LevelLoad(benchmark::State& state) {
  // The levels in play order, then the sandbox.
  const int number = static_cast<int>(state.range(0)) + 1;
  const char* name = drennik::Levels::at(number).file;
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
BENCHMARK(BM_LevelLoad)->DenseRange(0, drennik::Levels::count)->Unit(benchmark::kMillisecond);

}  // namespace
