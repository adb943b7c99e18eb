// demopilot.cpp: flies the probe out of one level in the real game loop and records the run as a demo:
// mouse turns and the forward key toward each point of the way out, on a clock of 16 ms frames.
//   demopilot DATADIR LEVEL SEED FILE   records one level
//   demopilot --levels                  lists the levels: number and file name, a line each
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/demo/demo_run.h"
#include "app/main.h"
#include "app/main_loop.h"
#include "base/config.h"
#include "base/playclock.h"
#include "game/game.h"
#include "game/probe.h"
#include "levelkit/steer.h"
#include "levelkit/wayout.h"
#include "world/levels.h"

namespace {

using drennik::Game;

constexpr unsigned frame_ms = 16;
// The probe's speed with forward held, units a millisecond.
constexpr double speed = drennik::probe_speed;
constexpr float reached = 0.02f;
// Frames shown after the level is cleared, so the recording ends on its message.
constexpr int frames_after = 150;
constexpr int most_frames = 40000;
// The clock of play at the first frame, as if start-up had taken half a second: the same every time,
// so the same level and seed make the same file.
constexpr Uint32 first_clock = 500;

void push_motion(int dx, int dy) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 400;
  event.motion.y = 300;
  event.motion.xrel = static_cast<Sint16>(dx);
  event.motion.yrel = static_cast<Sint16>(dy);
  SDL_PushEvent(&event);
}

void push_click() {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.x = 400;
  event.button.y = 300;
  SDL_PushEvent(&event);
  event.type = SDL_MOUSEBUTTONUP;
  event.button.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

void push_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--levels") {
    for (int level = 1; drennik::Levels::played(level); ++level)
      std::printf("%d %s\n", level, drennik::Levels::at(level).file);
    return 0;
  }
  // --classic first: the run is flown by the rules as first built.
  const bool classic = argc > 1 && std::string(argv[1]) == "--classic";
  if (classic) {
    --argc;
    ++argv;
  }
  if (argc != 5) {
    std::cerr << "usage: demopilot [--classic] DATADIR LEVEL SEED FILE" << std::endl;
    return 2;
  }
  drennik::Config::set_classic_rules(classic);
  drennik::Options options;
  options.audio = false;
  options.dir = argv[1];
  options.level = std::atoi(argv[2]);
  options.seed = std::atoll(argv[3]);
  options.demo = drennik::Options::RECORD;
  options.demo_file = argv[4];
  if (!drennik::Levels::played(options.level)) {
    std::cerr << "demopilot: no level " << argv[2] << std::endl;
    return 2;
  }

  // The pilot's runs are no player's: no best times kept, no settings read or written.
  drennik::Config::set_writes_files(false);
  drennik::Demorun demo;
  int first_level = 1;
  const int early = drennik::start_up(options, demo, first_level);
  if (early >= 0) return early == 0 ? 1 : early;
  if (demo.mode() != drennik::Demorun::RECORD) return 1;

  drennik::Mainloop loop(std::make_unique<Game>(first_level, drennik::DIFFI_NORMAL));
  loop.set_demo(&demo);
  const levelkit::WayOut way =
      levelkit::find_way_out(loop.game()->get_map(), loop.game()->get_player()->get_pos());
  if (!way.found) {
    std::cerr << "demopilot: no way out of level " << first_level << std::endl;
    return 1;
  }

  Uint32 clock = first_clock - frame_ms;
  const unsigned forward = Game::held_bit(SDLK_w);
  std::size_t next = 1;
  int frames = 0;
  int after = 0;
  // The first click takes the mouse, as a player's does.
  push_click();
  demo.steer(0);
  for (; frames < most_frames; ++frames) {
    Game* game = loop.game();
    unsigned ms = frame_ms;
    if (game == nullptr || game->get_level() != first_level) break;
    if (loop.paused()) push_click();
    if (game->get_state() == drennik::STATE_PLAYING && frames > 0 && !loop.paused()) {
      const C3_tpl<float> here = game->get_player()->get_pos();
      const C3_tpl<float> rotation = game->get_player()->get_rot();
      levelkit::Steer steer = levelkit::steer_toward(here, rotation, way.path[next]);
      while (steer.distance < reached && next + 1 < way.path.size())
        steer = levelkit::steer_toward(here, rotation, way.path[++next]);
      if (steer.dx != 0 || steer.dy != 0) push_motion(steer.dx, steer.dy);
      demo.steer(forward);
      // The last bit of a run is a shorter frame, so the probe stops on the point, not past it.
      if (steer.distance < speed * frame_ms) ms = static_cast<unsigned>(std::ceil(steer.distance / speed));
      if (ms == 0) ms = 1;
    } else {
      demo.steer(0);
      if (game->get_state() == drennik::STATE_CLEARED && ++after == frames_after) push_quit();
    }
    clock += ms;
    drennik::Playclock::drive(clock);
    if (!loop.pass()) break;
  }
  const drennik::Game* last = loop.game();
  const bool cleared = last != nullptr && last->get_state() == drennik::STATE_CLEARED;
  const int status = demo.end(last);
  std::printf("level %d: %d frames, %s\n", first_level, frames, cleared ? "cleared" : "NOT cleared");
  return cleared ? status : 1;
}
