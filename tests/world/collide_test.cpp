// collide_test.cpp: where the probe touches a wall, and the pruned walk against the full one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/block.h"
#include "world/map.h"
#include "support/world_tree.h"

using drennik::Block;
using drennik::Blockaddress;
using worldtest::tree;

namespace {

// Puts probes, each a point with a margin, to trees of solid and empty leaves, where the pruned
// walk top_does_collide has to answer as does_collide_full, which starts from a default address.
// The cube runs from 0 to 80 on each axis. Two tests use hand-written tables with known answers
// and one goes through Map. The last takes the full walk as its reference over a grown maze, with
// 100000 probes aimed mostly at leaf boundaries.
struct Probe {
  const char* name;
  C3_tpl<float> p;
  float r;
  bool collides;
};

void expect_all(const Block& level, const Probe* probes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Probe& c = probes[i];
    EXPECT_EQ(level.top_does_collide(c.p, c.r), c.collides) << c.name;
    EXPECT_EQ(level.does_collide_full(c.p, c.r, Blockaddress()), c.collides) << c.name;
  }
}

}  // namespace

TEST(Collide, FacesCornersAndEmptySpace) {
  // Child 0 (0..40 on each axis) and child 7 (40..80) solid, the rest empty.
  const Block level = tree("(SEEEEEES)");
  const float r = 0.12f;
  // A touch counts as a collision: with r = 0.12, x = 40.12 hits and 40.121 misses. The margin
  // widens the box along each axis on its own, so the point (-r, -r, -r) hits although it is about
  // 0.21 from the corner.
  const Probe probes[] = {
      {"exactly r beyond the +x face", {40.0f + r, 20, 20}, r, true},
      {"a little more beyond it", {40.0f + r + 0.001f, 20, 20}, r, false},
      {"exactly r below the -y face of child 7", {60, 40.0f - r, 60}, r, true},
      {"beyond it", {60, 40.0f - r - 0.001f, 60}, r, false},
      {"square corner of child 7", {40.0f - r, 40.0f - r, 40.0f - r}, r, true},
      {"square corner of child 0", {-r, -r, -r}, r, true},
      {"square corner of child 0, beyond", {-r - 0.001f, -r, -r}, r, false},
      {"inside child 0", {10, 10, 10}, r, true},
      {"middle of an empty leaf", {60, 20, 20}, r, false},
      {"0.1 in front of a wall", {40.1f, 20, 20}, r, true},
      {"0.13 in front of a wall", {40.13f, 20, 20}, r, false},
      {"outside the cube", {-1, 10, 10}, r, false},
      {"zero margin on the face", {40, 20, 20}, 0, true},
  };
  expect_all(level, probes, sizeof probes / sizeof probes[0]);
}

TEST(Collide, SingleLeafRootFillsTheCubeGrownByTheMargin) {
  const Block level;
  const float r = 0.5f;
  const Probe probes[] = {
      {"centre", {40, 40, 40}, r, true},
      {"low corner", {-r, -r, -r}, r, true},
      {"high corner", {80 + r, 80 + r, 80 + r}, r, true},
      {"past the low x", {-r - 0.01f, 40, 40}, r, false},
      {"past the high z", {40, 40, 80 + r + 0.01f}, r, false},
  };
  expect_all(level, probes, sizeof probes / sizeof probes[0]);
  Block empty;
  empty.deactivate();
  EXPECT_FALSE(empty.top_does_collide(C3_tpl<float>(40, 40, 40), r));
}

TEST(Collide, MapAsksItsTree) {
  drennik::Map map;
  map.get_root() = tree("(EEEEEEES)");
  EXPECT_TRUE(map.does_collide(C3_tpl<float>(70, 70, 70), 0.12f));
  EXPECT_FALSE(map.does_collide(C3_tpl<float>(10, 70, 70), 0.12f));
}

// Every leaf's corners in world units, gathered once, to aim probes at faces, edges and corners.
static void gather(const Block& b, const Blockaddress& a, std::vector<std::pair<C3_tpl<float>, float>>& out) {
  if (!b.is_splitted()) {
    // Positions and scales are fractions of the cube's edge: a level 2 leaf at (0.75, 0.5, 0.5)
    // becomes the corner (60, 40, 40) with an edge of 20.
    out.push_back({a.get_pos() * 80.0f, a.get_scale() * 80.0f});
    return;
  }
  for (unsigned i = 0; i < 8; ++i) gather(b.children[i], a.get_descend(i, nullptr), out);
}

TEST(Collide, PrunedWalkAnswersAsTheFullWalk) {
  Block level;
  unsigned seed = 2024;
  worldtest::grow(level, 0, 6, 30, 45, seed);
  ASSERT_GT(level.count_leaves(), 2000u) << level.count_leaves();
  std::vector<std::pair<C3_tpl<float>, float>> leaves;
  gather(level, Blockaddress(), leaves);

  unsigned state = 99;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after a few steps, and the lowest one simply
    // alternates; the shift drops them so that small remainders such as next() % 2 vary.
    return state >> 8;
  };
  // A negative margin larger than half a leaf turns its box inside out; the pruning must allow for that too.
  const float margins[] = {0.12f, 0.1f, 0.0f, 1.3f, -0.05f, -2.0f};
  int hits = 0;
  int misses = 0;
  for (int n = 0; n < 100000; ++n) {
    const float r = margins[next() % 6];
    C3_tpl<float> p;
    if (n % 4 == 0) {
      // Anywhere in and a little around the cube.
      p = C3_tpl<float>(next() % 84000 / 1000.0f - 2, next() % 84000 / 1000.0f - 2,
                        next() % 84000 / 1000.0f - 2);
    } else {
      // On a leaf's face, edge or corner, or a margin (and a hair) off it.
      const auto& leaf = leaves[next() % leaves.size()];
      // The seven offsets take picks 0 to 6; pick 7 returns a point within the leaf's span before
      // the array is read. Floats near 80 lie about 0.0000076 apart, so the hair of 0.0001
      // survives the addition to base.
      const float offsets[] = {0.0f, r, -r, r + 1e-4f, -r - 1e-4f, std::nextafter(r, 10.0f), 0.5f};
      auto axis = [&](float low) {
        const float base = next() % 2 ? low : low + leaf.second;
        const unsigned pick = next() % 8;
        if (pick == 7) return low + leaf.second * (next() % 1000 / 1000.0f);
        return base + offsets[pick];
      };
      p = C3_tpl<float>(axis(leaf.first.x), axis(leaf.first.y), axis(leaf.first.z));
    }
    const bool full = level.does_collide_full(p, r, Blockaddress());
    ASSERT_EQ(level.top_does_collide(p, r), full) << p.x << " " << p.y << " " << p.z << " r " << r;
    (full ? hits : misses)++;
  }
  // Agreement proves little if nearly all probes fall on one side, so hits and misses must each
  // pass a tenth of the 100000.
  EXPECT_GT(hits, 10000);
  EXPECT_GT(misses, 10000);
}
