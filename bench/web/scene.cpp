// scene.cpp: a level played on a driven clock and a crowd of particles, shared by the browser's bench
// and the desktop's frame of comparison.
#include "scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>

#include "app/main.h"
#include "base/config.h"
#include "base/playclock.h"
#include "base/random.h"
#include "base/tweak.h"
#include "present/gl_error.h"
#include "present/particles.h"
#include "world/cube.h"
#include "world/frustum.h"
#include "world/map.h"

namespace scene {

namespace {
// Both the clock's step and the tick's length, so the particles' ages and the game's movement
// advance together.
constexpr unsigned frame_ms = 16;
}  // namespace

void view(int w, int h, const char* dir) {
  drennik::Config::resolution(static_cast<unsigned>(w), static_cast<unsigned>(h));
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The cast keeps the aspect a fraction: 800 by 600 gives 1.33, where whole numbers would give 1.
  gluPerspective(Tweak::fov_f(), static_cast<double>(w) / h, 0.1f, 250);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  drennik::light();
  drennik::Cube::gen_dl();
  drennik::Particles::load("");
  drennik::Map::set_path(dir);
}

void Play::frame(bool turning) {
  clock += frame_ms;
  drennik::Playclock::drive(clock);
  drennik::Playclock::frame();
  if (turning) game->action(drennik::ACTION_TURN, 3, 0);
  game->tick(frame_ms);
  draw();
}

void Play::draw() {
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  game->draw();
  drennik::error();
  SDL_GL_SwapBuffers();
}

namespace {

Play start(int level) {
  // Seeding comes before the first game is built, so random draws made while building it also
  // follow from the level number.
  drennik::Random::sseed(static_cast<unsigned>(level));
  drennik::Playclock::reset();
  Play play;
  drennik::Playclock::drive(play.clock);
  drennik::Playclock::frame();
  play.game = std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL);
  // Each game is built from the one before, which lives until its successor is complete and is
  // then released by the assignment.
  while (play.game->get_level() < level)
    play.game = std::make_unique<drennik::Game>(play.game.get(), drennik::DIFFI_NORMAL);
  return play;
}

}  // namespace

Play level_after(int level, unsigned play_ms) {
  Play play = start(level);
  // A part step counts as a whole one: 20000 ms makes 1250 ticks, 100 ms makes 7, or 112 ms of
  // play.
  for (unsigned t = 0; t < play_ms; t += frame_ms) {
    play.clock += frame_ms;
    drennik::Playclock::drive(play.clock);
    drennik::Playclock::frame();
    play.game->tick(frame_ms);
  }
  return play;
}

Play crowd(int level, std::size_t count) {
  Play play = start(level);
  // Counting walks the whole store, so particles are added by the hundred between counts; the
  // result can exceed count.
  while (in_view(*play.game) < count)
    for (int i = 0; i < 100; ++i) play.game->addparticle();
  return play;
}

std::size_t in_view(drennik::Game& game) {
  game.rotrans();
  Frustum* frustum = Frustum::instance();
  frustum->calculate();
  // The margin, in world units like the scaled position, admits particles whose centre is just
  // outside the view. Walls are not considered, so hidden particles count too.
  const float radius = 1.5f * Tweak::particle_scale_f();
  std::size_t n = 0;
  for (const drennik::Particle& p : game.get_particles().list())
    if (frustum->test_point(p.position * Tweak::blockscale_f(), radius)) ++n;
  return n;
}

}  // namespace scene
