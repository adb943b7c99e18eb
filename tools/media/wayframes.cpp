// wayframes.cpp: frames along a level's way out, each drawn with and without the depth cue, as BMPs.
//   wayframes DATADIR LEVEL SECONDS OUTDIR [STEP]
// The level is played for SECONDS at its start (16 ms frames, the probe still) so the detector fills
// its walls; then every STEP units along the way out (default 8) the probe looks 5 units ahead and the
// same frame is drawn twice: OUTDIR/way_<units>_cue.bmp and OUTDIR/way_<units>_flat.bmp.
#include <GL/gl.h>
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/demo/demo_run.h"
#include "app/main.h"
#include "app/main_loop.h"
#include "base/config.h"
#include "base/playclock.h"
#include "frame_file.h"
#include "game/game.h"
#include "levelkit/sparks.h"
#include "levelkit/wayout.h"
#include "world/levels.h"

namespace {

constexpr unsigned frame_ms = 16;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::cerr << "usage: wayframes DATADIR LEVEL SECONDS OUTDIR [STEP]" << std::endl;
    return 2;
  }
  drennik::Options options;
  options.audio = false;
  options.dir = argv[1];
  options.level = std::atoi(argv[2]);
  options.seed = 1;
  const unsigned play_ms = static_cast<unsigned>(std::atof(argv[3]) * 1000);
  const std::string out = argv[4];
  const float step = argc == 6 ? static_cast<float>(std::atof(argv[5])) : 8.0f;
  if (!drennik::Levels::played(options.level) || step <= 0) {
    std::cerr << "wayframes: no level " << argv[2] << std::endl;
    return 2;
  }
  drennik::Config::set_writes_files(false);
  drennik::Demorun demo;
  int first_level = 1;
  const int early = drennik::start_up(options, demo, first_level);
  if (early >= 0) return early == 0 ? 1 : early;

  drennik::Mainloop loop(std::make_unique<drennik::Game>(first_level, drennik::DIFFI_NORMAL));
  drennik::Game& game = *loop.game();
  const levelkit::WayOut way = levelkit::find_way_out(game.get_map(), game.get_player()->get_pos());
  if (!way.found) {
    std::cerr << "wayframes: no way out of level " << first_level << std::endl;
    return 1;
  }
  Uint32 clock = 500;
  for (unsigned played = 0; played < play_ms; played += frame_ms) {
    clock += frame_ms;
    drennik::Playclock::drive(clock);
    if (!loop.pass()) return 1;
  }
  const levelkit::Voxels cells;  // only the points matter here, not what they see
  for (const levelkit::WayView& view : levelkit::way_views(cells, way.path)) {
    if (std::fmod(view.along, step) >= levelkit::view_spacing / 2) continue;
    const C3_tpl<float> d = view.direction;
    const float yaw = std::atan2(d.x, -d.z) * 180.0f / static_cast<float>(M_PI);
    const float pitch =
        -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0f / static_cast<float>(M_PI);
    game.get_player()->set_pos(view.eye);
    game.get_player()->get_position().set_rotation(C3_tpl<float>(pitch, yaw, 0));
    for (bool cue : {true, false}) {
      drennik::Config::set_depth_cue(cue);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      game.draw();
      const std::string file =
          out + "/way_" + std::to_string(static_cast<int>(view.along)) + (cue ? "_cue" : "_flat") + ".bmp";
      if (!mediatools::save_frame(file)) {
        std::cerr << "wayframes: cannot write " << file << std::endl;
        return 1;
      }
      SDL_GL_SwapBuffers();
    }
    std::cout << "way_" << static_cast<int>(view.along) << ": " << view.eye.x << " " << view.eye.y << " "
              << view.eye.z << std::endl;
  }
  return 0;
}
