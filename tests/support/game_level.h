// game_level.h: shared set-up for the tests that play real levels: data path, camera, walls nearby.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "base/config.h"
#include "base/tweak.h"
#include "game/game.h"
#include "support/gl_fixture.h"
#include "present/particles.h"
#include "world/cube.h"
#include "world/map.h"

namespace gametest {

// Points the levels at the shipped data; call before building a Game.
inline void use_shipped_levels() { drennik::Map::set_path(testgl::source_dir() + "/data/"); }

// The projection, lights and clear colour the game's window gets at start-up.
inline void game_view() {
  glViewport(0, 0, testgl::width, testgl::height);
  drennik::perspective(testgl::width, testgl::height);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  drennik::light();
  // The display lists start-up builds once for the whole run.
  static bool lists = false;
  if (!lists) {
    drennik::Cube::gen_dl();
    drennik::Particles::load("");
    lists = true;
  }
}

// Plays by the rules given while it lives: classic (as first built) or today's.
class Rules {
 public:
  explicit Rules(bool classic) : before(drennik::Config::classic_rules()) { drennik::Config::set_classic_rules(classic); }
  ~Rules() { drennik::Config::set_classic_rules(before); }
  Rules(const Rules&) = delete;
  Rules& operator=(const Rules&) = delete;

 private:
  bool before;
};

// How long from its start a level the probe never moves in is played for its clock to have run for
// clock_ms: by today's rules the clock waits for the opening message.
inline unsigned unmoved_ms(unsigned clock_ms) {
  return clock_ms + (drennik::Config::classic_rules() ? 0u : static_cast<unsigned>(Tweak::startmessage_i()));
}
// When such a level is lost by time.
inline unsigned unmoved_time_out_ms() { return unmoved_ms(static_cast<unsigned>(Tweak::timeleft_i())); }

// The game at a given level, built through the chain of its predecessors as the main loop does.
inline std::unique_ptr<drennik::Game> game_at(int level) {
  use_shipped_levels();
  auto game = std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL);
  while (game->get_level() < level) game = std::make_unique<drennik::Game>(game.get(), drennik::DIFFI_NORMAL);
  return game;
}

struct WallAhead {
  bool found = false;
  C3_tpl<float> free;      // the last free point before the wall
  C3_tpl<float> rotation;  // the view that faces the wall
};

// Walks from the probe's place along the six level directions and stops before the first wall.
inline WallAhead wall_near(drennik::Game& game) {
  struct Direction {
    C3_tpl<float> step;
    C3_tpl<float> rotation;
  };
  const Direction directions[] = {
      {{0, 0, -1}, {0, 0, 0}},
      {{1, 0, 0}, {0, 90, 0}},
      {{0, 0, 1}, {0, 180, 0}},
      {{-1, 0, 0}, {0, 270, 0}},
  };
  const C3_tpl<float> start = game.get_player()->get_pos();
  WallAhead best;
  float best_distance = 1e9f;
  for (const Direction& direction : directions) {
    C3_tpl<float> p = start;
    for (float t = 0; t < 80; t += 0.01f) {
      const C3_tpl<float> next = start + direction.step * (t + 0.01f);
      if (next.x < 0 || next.y < 0 || next.z < 0 || next.x > 80 || next.y > 80 || next.z > 80) break;
      if (!game.isvalid(next)) {
        if (t < best_distance) {
          best_distance = t;
          best.found = true;
          best.free = p;
          best.rotation = direction.rotation;
        }
        break;
      }
      p = next;
    }
  }
  return best;
}

// Puts the probe right before the nearest wall, facing it; false when no wall was found.
inline bool face_wall(drennik::Game& game, WallAhead* wall) {
  *wall = wall_near(game);
  if (!wall->found) return false;
  game.get_player()->set_pos(wall->free);
  game.get_player()->get_position().set_rotation(wall->rotation);
  return true;
}

}  // namespace gametest
