// particles_gl_test.cpp: detector particles in real frames: start colours, fading, culling and
// removal.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/random.h"
#include "base/tweak.h"
#include "present/part.h"
#include "present/particles.h"
#include "support/gl_fixture.h"
#include "world/frustum.h"

// Counts every allocation through operator new in this program, to catch a frame that allocates.
// All plain forms are replaced together, so each delete meets the malloc of its own new.
std::atomic<long> allocations{0};

namespace {
void* counted(std::size_t size) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }

// GCC takes these replacements for a mismatch of their own new and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using drennik::Particle;
using drennik::Particles;

const C3_tpl<int> sky{0, 0, 128};
// Drawn particles are shifted by half their scale: a particle at this point in world units is drawn
// around (0, 0, -5), on the window's centre.
const C3_tpl<float> particle_world{0.15f, 0.15f, -5.0f + 0.15f};
const C3_tpl<float> drawn_centre{0, 0, -5};
const C3_tpl<float> centre_map = particle_world * (1.0f / Tweak::blockscale_f());
constexpr std::uint32_t now = 600000;

class ParticlesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::internal::CaptureStdout();
    Particles::load("");
    testing::internal::GetCapturedStdout();
  }

  // A camera at the origin looking down -z (or turned around), lit by a white ambient light only,
  // so a drawn pixel shows the particle's colour exactly when the colour drives the material.
  void SetUp() override { look(false); }

  void look(bool away) {
    testgl::clear(sky.x / 255.0f, sky.y / 255.0f, sky.z / 255.0f);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(60, 800.0 / 600.0, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    if (away) glRotatef(180, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    const GLfloat white[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    Frustum::instance()->stat_reset();
    Frustum::instance()->calculate();
  }

  static Particle at_centre(std::int32_t lifetime, std::uint32_t age) {
    return Particle(centre_map, lifetime, now - age);
  }

  // The window pixel a world point falls on under the current camera.
  static C3_tpl<int> pixel_at(C3_tpl<float> world) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x, y, z;
    gluProject(world.x, world.y, world.z, modelview, projection, viewport, &x, &y, &z);
    return testgl::pixel(static_cast<int>(x), static_cast<int>(y));
  }

  static C3_tpl<int> centre_pixel() { return testgl::pixel(400, 300); }
};

bool near(C3_tpl<int> a, C3_tpl<int> b) {
  return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && std::abs(a.z - b.z) <= 1;
}

::testing::AssertionResult shows(C3_tpl<int> seen, C3_tpl<int> expected) {
  if (near(seen, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "saw " << seen.x << ' ' << seen.y << ' ' << seen.z << ", expected "
                                       << expected.x << ' ' << expected.y << ' ' << expected.z;
}

TEST_F(ParticlesTest, LifetimeChoosesOneOfFourStartColours) {
  struct Case {
    std::int32_t lifetime;
    C3_tpl<int> colour;
  };
  const Case cases[] = {
      {4, Tweak::particle_color_start_color()},
      {5, Tweak::particle_color_start2_color()},
      {6, Tweak::particle_color_start3_color()},
      {7, Tweak::particle_color_start4_color()},
      {19996, {1, 255, 255}},
      {19997, {255, 0, 255}},
      {19998, {255, 255, 0}},
      {19999, {255, 145, 6}},
  };
  for (const Case& c : cases) {
    SetUp();
    Particles store;
    store.add(at_centre(c.lifetime, 0));
    store.draw(now);
    EXPECT_TRUE(shows(centre_pixel(), c.colour)) << "lifetime " << c.lifetime;
    EXPECT_EQ(store.size(), 1u);
  }
}

// Aged, then drawn, as a frame does: a particle past its life is gone before the frame is drawn.
TEST_F(ParticlesTest, FadesLinearlyToBlackAndGoesOnlyAfterItsLife) {
  struct Case {
    std::int32_t lifetime;
    std::uint32_t age;
    C3_tpl<int> colour;  // the sky when it is gone
    bool remains;
  };
  const Case cases[] = {
      {10000, 0, {1, 255, 255}, true},
      {10000, 5000, {1, 128, 128}, true},
      {10000, 5099, {1, 128, 128}, true},
      {10000, 9999, {1, 3, 3}, true},
      {10000, 10000, {0, 0, 0}, true},
      {10000, 10001, sky, false},
      {10003, 5002, {128, 73, 3}, true},
      {10001, 2501, {191, 0, 191}, true},
      {0, 0, {1, 255, 255}, true},
      {0, 1, sky, false},
      {3, 400000, sky, false},
      {19999, 19999, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SetUp();
    Particles store;
    store.add(at_centre(c.lifetime, c.age));
    store.age(now);
    store.draw(now);
    EXPECT_TRUE(shows(centre_pixel(), c.colour)) << "lifetime " << c.lifetime << " age " << c.age;
    EXPECT_EQ(store.size(), c.remains ? 1u : 0u) << "lifetime " << c.lifetime << " age " << c.age;
    EXPECT_EQ(Frustum::instance()->drawn_count, c.remains ? 1u : 0u);
  }
}

// Where the camera looks decides what is drawn, never what lives.
TEST_F(ParticlesTest, AgesInViewOrNotAndDrawingRemovesNothing) {
  Particles store;
  store.add(at_centre(100, 400000));
  store.add(at_centre(19999, 5000));
  look(true);
  store.draw(now);
  EXPECT_EQ(store.size(), 2u) << "a draw removes nothing, however old";
  EXPECT_EQ(Frustum::instance()->notdrawn_count, 2u);
  EXPECT_EQ(Frustum::instance()->drawn_count, 0u);
  EXPECT_TRUE(shows(centre_pixel(), sky));

  store.age(now);
  ASSERT_EQ(store.size(), 1u) << "out of view, past its life: gone all the same";
  EXPECT_EQ(store.list().front().lifetime, 19999);

  // Seen again 10 s later, it shows the colour of its age, not of the time it was last seen.
  look(false);
  store.age(now + 10000);
  store.draw(now + 10000);
  EXPECT_TRUE(shows(centre_pixel(), {64, 37, 2})) << "three quarters of its life";
  EXPECT_EQ(Frustum::instance()->drawn_count, 1u);
}

TEST_F(ParticlesTest, DrawnAsASmallSolidShiftedByHalfItsScale) {
  Particles store;
  store.add(at_centre(19996, 0));
  store.draw(now);
  const C3_tpl<float> c = drawn_centre;
  const C3_tpl<int> start = Tweak::particle_color_start_color();
  // The solid reaches 0.3 along each axis from its centre, 0.15 short of the particle's point on each.
  EXPECT_TRUE(shows(pixel_at(c), start));
  for (C3_tpl<float> inside : {C3_tpl<float>(0.25f, 0, 0), C3_tpl<float>(-0.25f, 0, 0),
                               C3_tpl<float>(0, 0.25f, 0), C3_tpl<float>(0, -0.25f, 0)})
    EXPECT_TRUE(shows(pixel_at(c + inside), start)) << inside.x << ' ' << inside.y;
  for (C3_tpl<float> outside : {C3_tpl<float>(0.35f, 0, 0), C3_tpl<float>(-0.35f, 0, 0),
                                C3_tpl<float>(0, 0.35f, 0), C3_tpl<float>(0, -0.35f, 0)})
    EXPECT_TRUE(shows(pixel_at(c + outside), sky)) << outside.x << ' ' << outside.y;
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(ParticlesTest, EmptyStoreDrawsNothingAndLeavesColourMaterialOff) {
  Particles store;
  glEnable(GL_COLOR_MATERIAL);
  store.draw(now);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_TRUE(shows(centre_pixel(), sky));
  EXPECT_EQ(Frustum::instance()->drawn_count + Frustum::instance()->notdrawn_count, 0u);
}

TEST_F(ParticlesTest, RemovesTheExpiredAndKeepsTheRestInOrder) {
  Particles store;
  const float step = 0.5f / Tweak::blockscale_f();
  for (int i = 0; i < 6; ++i) {
    // Even ones are long dead; all are in view, side by side.
    const bool dead = i % 2 == 0;
    store.add(Particle(centre_map + C3_tpl<float>(step * static_cast<float>(i - 3), 0, 0),
                       dead ? 10 : 10000 + i, dead ? now - 50 : now));
  }
  // One more far behind the camera, dead too, and one there alive.
  store.add(Particle(C3_tpl<float>(0, 0, 1), 1, 0));
  store.add(Particle(C3_tpl<float>(0, 0, 1), 10007, now));
  store.age(now);
  std::vector<std::int32_t> lifetimes;
  for (const Particle& p : store.list()) lifetimes.push_back(p.lifetime);
  EXPECT_EQ(lifetimes, (std::vector<std::int32_t>{10001, 10003, 10005, 10007}));
  store.draw(now);
  EXPECT_EQ(Frustum::instance()->drawn_count, 3u);
  EXPECT_EQ(Frustum::instance()->notdrawn_count, 1u);
}

TEST_F(ParticlesTest, AFrameAllocatesNothing) {
  Particles store;
  // 200 in view; in each of the frames below another 5 of them reach the end of their life.
  for (int i = 0; i < 200; ++i)
    store.add(Particle(centre_map + C3_tpl<float>(0, 0, -0.001f * static_cast<float>(i)), 1000 + i / 5, now));
  store.age(now + 1001);
  store.draw(now + 1001);
  ASSERT_EQ(store.size(), 195u);
  for (std::uint32_t frame = 1; frame <= 3; ++frame) {
    const long before = allocations.load();
    store.age(now + 1001 + frame);
    store.draw(now + 1001 + frame);
    EXPECT_EQ(allocations.load() - before, 0) << "frame " << frame;
    EXPECT_EQ(store.size(), 195u - 5 * frame);
  }
}

TEST_F(ParticlesTest, NewParticleHasARandomLifetimeAndIsBornNow) {
  drennik::Random::sseed(1234);
  const int first = drennik::Random::sget(Tweak::particleticks_i());
  const int second = drennik::Random::sget(Tweak::particleticks_i());
  drennik::Random::sseed(1234);
  const std::uint32_t before = SDL_GetTicks();
  Particles store;
  store.add(centre_map);
  store.add(C3_tpl<float>(0.5f, 0.25f, 0.125f));
  const std::uint32_t after = SDL_GetTicks();
  ASSERT_EQ(store.size(), 2u);
  const Particle& a = store.list().front();
  const Particle& b = store.list().back();
  EXPECT_EQ(a.lifetime, first);
  EXPECT_EQ(b.lifetime, second);
  EXPECT_TRUE(b.position == C3_tpl<float>(0.5f, 0.25f, 0.125f));
  for (const Particle* p : {&a, &b}) {
    EXPECT_GE(p->lifetime, 0);
    EXPECT_LT(p->lifetime, 20000);
    EXPECT_GE(p->birth, before);
    EXPECT_LE(p->birth, after);
  }
}

TEST_F(ParticlesTest, AgeingReadsTheClockOfPlay) {
  Particles store;
  const std::uint32_t ticks = SDL_GetTicks();
  store.add(Particle(centre_map, 19999, ticks));
  // Past its life whatever the clock reads now, even in a run's first 30 seconds.
  store.add(Particle(centre_map + C3_tpl<float>(0.01f, 0, 0), 1000, ticks - 30000));
  store.age();
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store.list().front().lifetime, 19999);
}

}  // namespace
