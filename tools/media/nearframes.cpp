// nearframes.cpp: what a wall up close looks like: frames at a few distances from level 1's north wall,
// looking at it, after a few seconds of play there, by today's rules and by the rules as first built.
//   nearframes DATADIR SECONDS OUTDIR
// For each distance d of 0.5, 1, 2 and 4 units the level is played anew for SECONDS (16 ms ticks on a
// driven clock, the probe still at d from the wall, the same dice each time) and the frame is saved as OUTDIR/near_<d>_today.bmp and
// OUTDIR/near_<d>_classic.bmp; a line each says how many particles lie on the part of the wall in view.
#include <GL/gl.h>
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/demo/demo_run.h"
#include "app/main.h"
#include "base/config.h"
#include "base/playclock.h"
#include "base/random.h"
#include "base/tweak.h"
#include "frame_file.h"
#include "game/game.h"
#include "present/particles.h"

namespace {

constexpr unsigned frame_ms = 16;

// Particles on the wall plane d ahead, inside the 75 degrees of view of a 4:3 window.
int on_wall_in_view(const drennik::Game& game, C3_tpl<float> eye, float d) {
  const float up = std::tan(75.0f / 2 * 3.14159265f / 180) * d;
  const float across = up * 4 / 3;
  int n = 0;
  for (const drennik::Particle& particle : game.get_particles().list()) {
    const C3_tpl<float> p = particle.position * Tweak::blockscale_f() - eye;
    if (std::fabs(p.z + d) <= 0.05f && std::fabs(p.x) <= across && std::fabs(p.y) <= up) ++n;
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: nearframes DATADIR SECONDS OUTDIR" << std::endl;
    return 2;
  }
  drennik::Options options;
  options.audio = false;
  options.dir = argv[1];
  options.level = 1;
  options.seed = 1;
  const unsigned play_ms = static_cast<unsigned>(std::atof(argv[2]) * 1000);
  const std::string out = argv[3];
  drennik::Config::set_writes_files(false);
  drennik::Demorun demo;
  int first_level = 1;
  const int early = drennik::start_up(options, demo, first_level);
  if (early >= 0) return early == 0 ? 1 : early;

  Uint32 clock = 500;
  for (bool classic : {false, true}) {
    drennik::Config::set_classic_rules(classic);
    for (float d : {0.5f, 1.0f, 2.0f, 4.0f}) {
      drennik::Random::sseed(1);
      drennik::Game game(first_level, drennik::DIFFI_NORMAL);
      const C3_tpl<float> start = game.get_player()->get_pos();
      const float wall = game.get_map().ray(start, C3_tpl<float>(0, 0, -1), 80);
      if (wall < d + 0.2f) {
        std::cerr << "nearframes: no wall far enough north of the start" << std::endl;
        return 1;
      }
      const C3_tpl<float> eye = start - C3_tpl<float>(0, 0, wall - d);
      for (unsigned played = 0; played < play_ms; played += frame_ms) {
        game.get_player()->set_pos(eye);
        game.get_player()->get_position().set_rotation(C3_tpl<float>(0, 0, 0));
        clock += frame_ms;
        drennik::Playclock::drive(clock);
        drennik::Playclock::frame();
        game.tick(frame_ms);
      }
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      game.draw();
      char name[64];
      std::snprintf(name, sizeof name, "/near_%g_%s.bmp", d, classic ? "classic" : "today");
      if (!mediatools::save_frame(out + name)) {
        std::cerr << "nearframes: cannot write " << out << name << std::endl;
        return 1;
      }
      SDL_GL_SwapBuffers();
      std::cout << name + 1 << ": " << on_wall_in_view(game, eye, d) << " particles on the wall in view"
                << std::endl;
    }
  }
  return 0;
}
