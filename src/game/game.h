// game.h: one level being played: the probe, the walls, the detector, the gauges and the rules.
#pragma once

#include <SDL.h>

#include "game/container.h"
#include "game/entity.h"
#include "math/c3_tpl.h"
#include "present/particles.h"

namespace drennik {

enum E_Diffi { DIFFI_NORMAL = 1 };

enum E_Action {
  ACTION_FORWARD = 3,
  ACTION_BACKWARD = 4,
  ACTION_LEFT = 5,
  ACTION_RIGHT = 6,
  ACTION_TURN = 9,        // x, y: mouse motion in pixels
  ACTION_COLLISION = 10,  // the probe met a wall
  ACTION_PARTICLE = 11,   // one detector attempt
};

enum E_GameState {
  STATE_PLAYING = 1,
  STATE_CLEARED = 2,
  STATE_ADVANCE = 3,
  STATE_LOST = 4,
  STATE_RESTART = 5,
  STATE_QUIT = 6,
};

class Game : public Container {
 public:
  // Only the level number of previous is read; previous may be null.
  Game(Game* previous, E_Diffi difficulty);
  ~Game();

  void tick(unsigned ms);
  void cap();
  bool inprogress() const;
  void action(E_Action a, int x = 0, int y = 0);
  // Whether the probe may stand at p.
  bool isvalid(C3_tpl<float> p);
  void rotrans();
  void draw();

  bool handle_event(SDL_Event event);
  bool handle_game_event(SDL_Event event);
  // Held movement keys, read once per frame.
  void handle_state();
  void addparticle();

  int get_state() const { return state; }
  int get_level() const { return level; }

  Entity* get_player() const { return player; }
  const Particles& get_particles() const { return particles; }
  unsigned get_elapsed() const { return elapsed; }

 private:
  Entity* player = nullptr;
  Particles particles;
  unsigned elapsed = 0;
  int level = 1;
  int state = STATE_PLAYING;
  bool highlight = true;
};

}  // namespace drennik
