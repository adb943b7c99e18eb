// particles_walls_gl_test.cpp: particles among the level's walls: those buried in rock or hidden
// behind it are not drawn, are counted as culled, and age and go exactly as the ones in sight.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "base/tweak.h"
#include "present/particle_cells.h"
#include "present/particles.h"
#include "present/wall_depth.h"
#include "support/gl_fixture.h"
#include "support/world_tree.h"
#include "support/world_view.h"
#include "world/map.h"

namespace drennik {
namespace {

using worldtest::black;
using worldtest::look;
using worldtest::seen;
using worldtest::sky;

constexpr std::uint32_t now = 900000;
const C3_tpl<int> start_colour = Tweak::particle_color_start_color();  // a lifetime of 19 996

// Map units of a point given in world units.
C3_tpl<float> map_units(C3_tpl<float> world) { return world * (1.0f / Tweak::blockscale_f()); }

// Where a particle made at a world point is drawn: its model is shifted by half its scale.
C3_tpl<float> drawn_at(C3_tpl<float> world) {
  const float half = Tweak::particle_scale_f() / 2;
  return world - C3_tpl<float>(half, half, half);
}

class ParticlesAmongWalls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::internal::CaptureStdout();
    Particles::load("");
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    Particlecells::use_queries(true);
    Walldepth::use_reads(true);
  }

  // Looks at the point from 6 units in front of it along z.
  static void look_at(C3_tpl<float> world) { look(world + C3_tpl<float>(0, 0, 6), world); }
};

// Made on the level, a particle wholly inside solid leaves is marked and never drawn; one that
// reaches open space or the outside is drawn as any other.
TEST_F(ParticlesAmongWalls, OnlyParticlesWhollyInsideRockAreBuriedAndHidden) {
  struct Case {
    const char* tree;
    C3_tpl<float> world;
    bool buried;
  } cases[] = {
      {"(SSSSSSSS)", {20, 20, 20}, true},
      {"(SSSSSSSS)", {40, 40, 40}, true},      // across eight solid leaves
      {"(SSSSSSSS)", {20, 20, 79.9f}, false},  // reaches the outside
      {"(SSSSSSSS)", {0.1f, 20, 20}, false},
      {"(ESSSSSSS)", {20, 20, 20}, false},
      {"(ESSSSSSS)", {40.1f, 20, 20}, false},  // a hair's breadth into the rock beside an open leaf
      {"(ESSSSSSS)", {41, 20, 20}, true},
      {"S", {20, 60, 20}, true},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.tree) + " at " + std::to_string(c.world.x) + " " +
                              std::to_string(c.world.y) + " " + std::to_string(c.world.z);
    Map level;
    level.get_root() = worldtest::tree(c.tree);
    Particles store;
    store.add(map_units(c.world), level);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store.list().front().buried, c.buried) << where;

    // No walls drawn in front of it: only the buried one leaves the sky.
    look_at(drawn_at(c.world));
    store.draw(store.list().front().birth);
    if (c.buried)
      EXPECT_EQ(seen(drawn_at(c.world)), sky) << where;
    else
      EXPECT_NE(seen(drawn_at(c.world)), sky) << where;
    EXPECT_EQ(Frustum::instance()->drawn_count, c.buried ? 0u : 1u) << where;
    EXPECT_EQ(Frustum::instance()->notdrawn_count, c.buried ? 1u : 0u) << where;
  }
}

// A buried particle ages as the drawn ones, wherever the camera looks: at the end of its life it is
// kept, past it gone.
TEST_F(ParticlesAmongWalls, BuriedParticlesAgeAndGoAsTheDrawnOnes) {
  Map level;
  level.get_root() = worldtest::tree("(SSSSSSSS)");
  const C3_tpl<float> inside(20, 20, 20);
  for (bool buried : {false, true}) {
    for (bool in_view : {false, true}) {
      const std::string where =
          std::string("buried ") + (buried ? "yes" : "no") + ", in view " + (in_view ? "yes" : "no");
      Particles store;
      Particle particle(map_units(inside), 1000, now);
      particle.buried = buried;
      store.add(particle);
      store.add(Particle(map_units(inside + C3_tpl<float>(0.5f, 0, 0)), 5000, now));
      if (in_view)
        look_at(drawn_at(inside));
      else
        look(drawn_at(inside) + C3_tpl<float>(0, 0, 6), drawn_at(inside) + C3_tpl<float>(0, 0, 12));
      store.age(now + 1000);
      store.draw(now + 1000);
      EXPECT_EQ(store.size(), 2u) << where << ": at the end of its life, kept";
      store.age(now + 1001);
      store.draw(now + 1001);
      ASSERT_EQ(store.size(), 1u) << where << ": past its life, gone";
      EXPECT_EQ(store.list().front().lifetime, 5000) << where;
    }
  }
}

// Particles behind a wall are hidden from the pass where the driver can tell, by the walls' depth read
// back or, where that fails, by the cells' queries, once there are enough in view for the asking to
// pay; the picture is the same either way, and the counts say what was drawn and what was culled.
TEST_F(ParticlesAmongWalls, ParticlesBehindAWallAreCulledNotDrawn) {
  if (!Particlecells::available()) GTEST_SKIP() << "no occlusion queries on this driver";
  ASSERT_EQ(Particles::depth_cull_fewest, static_cast<int>(Particlecells::fewest_asked));
  Map level;
  // One solid eighth near the viewer, open space behind it and beside it.
  level.get_root() = worldtest::tree("(EEEESEEE)");
  level.gen_dl();
  const C3_tpl<float> behind(20, 20, 20), beside(60, 20, 20), front(20, 20, 90);
  const C3_tpl<float> eye(30, 20, 150);
  const unsigned fewest = Particlecells::fewest_asked;
  struct Case {
    bool queries, reads;
    unsigned hidden;  // particles in a row behind the wall, besides the one beside it and the one before it
    unsigned drawn, culled;
  } cases[] = {
      {false, false, fewest, fewest + 2, 0},    {true, false, fewest, 2, fewest},
      {true, false, fewest - 2, 2, fewest - 2},  // just enough in view to ask
      {true, false, fewest - 3, fewest - 1, 0},  // one too few: all drawn
      {false, true, fewest, 2, fewest},         {true, true, fewest - 2, 2, fewest - 2},
      {true, true, fewest - 3, fewest - 1, 0},
  };
  for (const Case& c : cases) {
    const std::string name = "queries " + std::to_string(c.queries) + ", depth reads " +
                             std::to_string(c.reads) + ", " + std::to_string(c.hidden) + " behind";
    Particlecells::use_queries(c.queries);
    Walldepth::use_reads(c.reads);
    Particles store;
    for (unsigned i = 0; i < c.hidden; ++i)
      store.add(Particle(map_units(behind + C3_tpl<float>(0.02f * static_cast<float>(i), 0, 0)), 19996, now));
    for (C3_tpl<float> at : {beside, front}) store.add(Particle(map_units(at), 19996, now));
    look(eye, C3_tpl<float>(30, 20, 0));
    level.draw();
    Frustum::instance()->stat_reset();
    store.draw(now);
    EXPECT_EQ(Frustum::instance()->drawn_count, c.drawn) << name;
    EXPECT_EQ(Frustum::instance()->notdrawn_count, c.culled) << name;
    EXPECT_EQ(seen(drawn_at(behind)), black) << name;
    EXPECT_EQ(seen(drawn_at(beside)), start_colour) << name;
    EXPECT_EQ(seen(drawn_at(front)), start_colour) << name;
    EXPECT_EQ(store.size(), c.hidden + 2) << name;
  }
}

}  // namespace
}  // namespace drennik
