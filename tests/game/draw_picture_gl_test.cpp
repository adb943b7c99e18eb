// draw_picture_gl_test.cpp: the frame of play made from the wall list with culled particles shows
// what walking the tree and drawing every particle in view shows, on every shipped level.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/playclock.h"
#include "base/random.h"
#include "base/tweak.h"
#include "game/game.h"
#include "levelkit/wayout.h"
#include "present/particle_cells.h"
#include "present/particles.h"
#include "present/wall_depth.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"
#include "support/world_view.h"
#include "world/frustum.h"

namespace drennik {
namespace {

constexpr unsigned frame_ms = 16;
constexpr unsigned played_ms = 12000;
// Young and old particles side by side; births start at the clock's first frame.
constexpr Uint32 clock_at = 100000;
constexpr Uint32 shown_at = clock_at + played_ms + 2500;

// The level played from its start with the detector firing on a driven clock and no frame drawn: two
// games made this way hold the very same particles.
std::unique_ptr<Game> played(int level) {
  Random::sseed(static_cast<unsigned>(level) * 31u + 7u);
  Playclock::reset();
  auto game = gametest::game_at(level);
  for (unsigned t = 0; t < played_ms; t += frame_ms) {
    Playclock::drive(clock_at + t);
    Playclock::frame();
    game->tick(frame_ms);
  }
  Playclock::drive(shown_at);
  Playclock::frame();
  return game;
}

struct Place {
  std::string name;
  C3_tpl<float> position;
  C3_tpl<float> rotation;
};

// The start and two points along the way out, each looking on along the way.
std::vector<Place> places(const Game& game) {
  const levelkit::WayOut way = levelkit::find_way_out(game.get_map(), game.get_player()->get_pos());
  std::vector<Place> found;
  if (!way.found || way.path.size() < 2) return found;
  const char* names[] = {"the start", "a third of the way out", "two thirds of the way out"};
  const size_t legs = way.path.size() - 1;
  for (int k = 0; k < 3; ++k) {
    const size_t i = legs * static_cast<size_t>(k) / 3;
    const C3_tpl<float> from = way.path[i];
    const C3_tpl<float> to = way.path[i + 1];
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float yaw = std::atan2(dx, -dz) * 180.0f / 3.14159265f;
    const float rise = std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * 180.0f / 3.14159265f;
    found.push_back(Place{names[k], from, C3_tpl<float>(-rise, yaw, 0)});
  }
  return found;
}

std::vector<unsigned char> frame_of(Game& game, bool walked) {
  gametest::game_view();
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (walked)
    game.draw_walked();
  else
    game.draw();
  return worldtest::frame();
}

int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
  return n;
}

// Pixels neither black walls nor the blue outside: the particles, and the gauges.
int coloured(const std::vector<unsigned char>& rgb) {
  int n = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    const bool black = rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0;
    const bool outside = rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 255;
    if (!black && !outside) ++n;
  }
  return n;
}

// How the particle pass is let leave out what cannot show: the cells' occlusion queries, the walls'
// depth read back (on every frame, crowd or not), or a driver that offers neither.
struct Culls {
  const char* name;
  bool queries, depth, reads;
};

void use(const Culls& culls) {
  Particlecells::use_queries(culls.queries);
  Particles::cull_by_depth_from(culls.depth ? 0 : 1 << 30);
  Walldepth::use_reads(culls.reads);
}

void as_shipped() {
  Particlecells::use_queries(true);
  Particles::cull_by_depth_from(Particles::depth_cull_fewest);
  Walldepth::use_reads(true);
}

const Culls cull_ways[] = {
    {"Queries", true, false, true},        {"Plain", false, false, true},
    {"QueriesAndDepth", true, true, true}, {"Depth", false, true, true},
    {"DepthReadFails", true, true, false},
};

class Picture : public ::testing::TestWithParam<Culls> {
 protected:
  void SetUp() override { use(GetParam()); }
  void TearDown() override {
    as_shipped();
    Playclock::reset();
  }
};

// How many single pixels the two ways may differ by. Sparks lie on the faces, so where a wall's
// depth ties with a spark's, the two ways' own rounding decides which shows. With the 32-bit depth
// buffer of a plain window that is 19 pixels at most since the near plane came in to the probe's box
// (0.07 in place of 0.1 at this window: fewer depth steps on the far faces; 10 before); the 24-bit one
// SDL 2 draws into under the compatibility layer ties more often (12 single spark pixels at level 2's
// last third with the plane at 0.1).
int pixels_allowed() {
  GLint bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  return bits >= 32 ? 24 : 32;
}

TEST_P(Picture, EveryLevelLooksAsWhenEveryLeafAndParticleIsDrawn) {
  for (int level = 1; level <= 6; ++level) {
    const std::vector<Place> chosen = places(*played(level));
    ASSERT_EQ(chosen.size(), 3u) << "level " << level;
    for (const Place& place : chosen) {
      auto old_way = played(level);
      auto new_way = played(level);
      ASSERT_EQ(old_way->get_particles().size(), new_way->get_particles().size());
      for (Game* game : {old_way.get(), new_way.get()}) {
        game->get_player()->set_pos(place.position);
        game->get_player()->get_position().set_rotation(place.rotation);
      }
      const std::vector<unsigned char> walked = frame_of(*old_way, true);
      const std::vector<unsigned char> listed = frame_of(*new_way, false);
      const std::string where = "level " + std::to_string(level) + ", " + place.name;
      // More than the gauges' thousand pixels: the particles are there to compare.
      EXPECT_GT(coloured(walked), 1500) << where;
      EXPECT_LE(differing(walked, listed), pixels_allowed()) << where;
      // Drawing removed nothing, either way.
      EXPECT_EQ(old_way->get_particles().size(), played(level)->get_particles().size()) << where;
      EXPECT_EQ(new_way->get_particles().size(), old_way->get_particles().size()) << where;
    }
  }
}

// What a run leaves in the store, frame by frame: its size, and at the end every particle.
struct Played {
  std::vector<size_t> sizes;
  std::vector<std::tuple<float, float, float, std::int32_t, std::uint32_t>> last;
  size_t buried = 0;
  // Particles and leaves drawn, summed over the frames.
  unsigned long drawn = 0;
};

// Walked: the tree and every particle in view; plain: the list, nothing hidden; culled: as shipped.
enum class Way { walked, plain, culled };

// Plays the level for seconds of real play, each frame a tick and a drawn frame with the probe turning,
// on a driven clock, drawing the chosen way.
Played play(int level, Way way, unsigned ms) {
  Particlecells::use_queries(way == Way::culled);
  Walldepth::use_reads(way == Way::culled);
  Random::sseed(static_cast<unsigned>(level) * 131u + 3u);
  Playclock::reset();
  auto game = gametest::game_at(level);
  Played run;
  for (unsigned t = 0; t < ms; t += frame_ms) {
    Playclock::drive(clock_at + t);
    Playclock::frame();
    game->action(ACTION_TURN, 7, 0);
    game->tick(frame_ms);
    frame_of(*game, way == Way::walked);
    run.sizes.push_back(game->get_particles().size());
    run.drawn += Frustum::instance()->drawn_count;
  }
  for (const Particle& p : game->get_particles().list()) {
    run.last.emplace_back(p.position.x, p.position.y, p.position.z, p.lifetime, p.birth);
    if (p.buried) ++run.buried;
  }
  as_shipped();
  return run;
}

// A recorded run plays back the same on any driver and in any window: particles age and go by the
// clock of play alone, never by what the view, the walls' depth, the occlusion queries or the buried mark
// hide.
TEST(PictureAgeing, ParticlesAgeTheSameWhateverIsHidden) {
  unsigned long drawn_plain = 0, drawn_culled = 0;
  size_t buried = 0;
  for (int level : {2, 6}) {
    const Played walked = play(level, Way::walked, 4000);
    const Played plain = play(level, Way::plain, 4000);
    const Played culled = play(level, Way::culled, 4000);
    ASSERT_GT(walked.sizes.back(), 100u) << "level " << level;
    buried += walked.buried;
    drawn_plain += plain.drawn;
    drawn_culled += culled.drawn;
    // Some went: the comparison covers removals, not only births.
    size_t removals = 0;
    for (size_t i = 1; i < walked.sizes.size(); ++i)
      if (walked.sizes[i] < walked.sizes[i - 1]) removals += walked.sizes[i - 1] - walked.sizes[i];
    EXPECT_GT(removals, 0u) << "level " << level;
    EXPECT_EQ(plain.sizes, walked.sizes) << "level " << level;
    EXPECT_EQ(culled.sizes, walked.sizes) << "level " << level;
    EXPECT_TRUE(plain.last == walked.last) << "level " << level;
    EXPECT_TRUE(culled.last == walked.last) << "level " << level;
  }
  // Buried particles were made, and the walls' depth hid some in view.
  EXPECT_GT(buried, 0u);
  EXPECT_LT(drawn_culled, drawn_plain);
}

INSTANTIATE_TEST_SUITE_P(EveryCull, Picture, ::testing::ValuesIn(cull_ways),
                         [](const ::testing::TestParamInfo<Culls>& info) {
                           return std::string(info.param.name);
                         });

// Leaving out the particles behind the walls' depth changes no pixel at all: the same store drawn with
// and without it, at the places above and in a crowd of 6 000 in the start view, on every level. It
// does leave some out, and where the read-back fails the frame is the same too.
TEST(PictureDepth, ParticlesBehindTheWallsDepthAreLeftOutWithoutAPixelChanged) {
  unsigned long drawn_with = 0, drawn_without = 0;
  auto compare = [&](Game& game, const std::string& where) {
    for (bool queries : {true, false}) {
      use({"without", queries, false, true});
      const std::vector<unsigned char> without = frame_of(game, false);
      drawn_without += Frustum::instance()->drawn_count;
      use({"with", queries, true, true});
      const std::vector<unsigned char> with = frame_of(game, false);
      drawn_with += Frustum::instance()->drawn_count;
      use({"failing", queries, true, false});
      const std::vector<unsigned char> failing = frame_of(game, false);
      const std::string how = where + (queries ? ", with queries" : ", without queries");
      EXPECT_GT(coloured(without), 1500) << how;
      EXPECT_EQ(differing(without, with), 0) << how;
      EXPECT_EQ(differing(without, failing), 0) << how;
    }
  };
  for (int level = 1; level <= 6; ++level) {
    auto game = played(level);
    for (const Place& place : places(*game)) {
      game->get_player()->set_pos(place.position);
      game->get_player()->get_position().set_rotation(place.rotation);
      compare(*game, "level " + std::to_string(level) + ", " + place.name);
    }
    auto crowd = gametest::game_at(level);
    size_t in_view = 0;
    while (in_view < 6000) {
      for (int i = 0; i < 500; ++i) crowd->addparticle();
      frame_of(*crowd, false);
      in_view = 0;
      for (const Particle& p : crowd->get_particles().list())
        in_view += Frustum::instance()->test_point(p.position * Tweak::blockscale_f(),
                                                   1.5f * Tweak::particle_scale_f());
    }
    compare(*crowd, "level " + std::to_string(level) + ", a crowd at the start");
  }
  as_shipped();
  Playclock::reset();
  EXPECT_LT(drawn_with, drawn_without * 9 / 10) << "the depth left out too few to be tried";
}

}  // namespace
}  // namespace drennik
