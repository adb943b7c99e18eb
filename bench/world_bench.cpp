// world_bench.cpp: the collision walk with and without pruning, and one random leaf, on a dense maze.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/random.h"
#include "world/block.h"
#include "world/map.h"

namespace {

using drennik::Block;
using drennik::Blockaddress;

// A seeded maze down to level 6: every block to level 2 split, below that half of them, a third of
// the leaves solid. Built once.
void grow(Block& b, int level, unsigned& seed) {
  seed = seed * 1103515245u + 12345u;
  const unsigned roll = (seed >> 16) % 100;
  if (level < 6 && (level < 2 || roll < 50)) {
    b.split();
    for (unsigned i = 0; i < 8; ++i) grow(*b.get_child(i), level + 1, seed);
  } else if (roll % 3 == 0) {
    b.activate();
  } else {
    b.deactivate();
  }
}

drennik::Map& maze() {
  static drennik::Map* map = [] {
    auto* m = new drennik::Map();
    unsigned seed = 4242;
    grow(m->get_root(), 0, seed);
    return m;
  }();
  return *map;
}

// Probe positions anywhere in and a little around the cube, fixed for every run.
const std::vector<C3_tpl<float>>& points() {
  static const std::vector<C3_tpl<float>> list = [] {
    std::vector<C3_tpl<float>> p;
    unsigned state = 7;
    auto next = [&state]() {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % 82000 / 1000.0f - 1.0f;
    };
    for (int n = 0; n < 4096; ++n) p.push_back(C3_tpl<float>(next(), next(), next()));
    return p;
  }();
  return list;
}

// One query per iteration, the same points for both walks.
template <bool full_walk>
void BM_Collide(benchmark::State& state) {
  const Block& root = maze().get_root();
  const auto& p = points();
  std::size_t n = 0;
  int hits = 0;
  for (auto _ : state) {
    const C3_tpl<float> at = p[n++ & 4095];
    hits += full_walk ? root.does_collide_full(at, 0.12f, Blockaddress()) : root.top_does_collide(at, 0.12f);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["leaves"] = static_cast<double>(root.count_leaves());
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
void BM_CollidePruned(benchmark::State& state) { BM_Collide<false>(state); }
void BM_CollideFullWalk(benchmark::State& state) { BM_Collide<true>(state); }
BENCHMARK(BM_CollidePruned);
BENCHMARK(BM_CollideFullWalk);

void BM_MapRandom(benchmark::State& state) {
  drennik::Map& map = maze();
  drennik::Random::sseed(1);
  int solid = 0;
  for (auto _ : state) {
    const Blockaddress a = map.random();
    solid += a.get_current() != nullptr && a.get_current()->is_active();
  }
  benchmark::DoNotOptimize(solid);
}
BENCHMARK(BM_MapRandom);

}  // namespace
