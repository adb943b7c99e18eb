// game.h: one level being played: the probe, the walls, the detector, the gauges and the rules.
#pragma once

#include <SDL.h>

#include "game/container.h"
#include "game/energy.h"
#include "game/entity.h"
#include "game/gamepad.h"
#include "game/interval.h"
#include "game/save_note.h"
#include "game/timeleft.h"
#include "game/wallcontact.h"
#include "math/c3_tpl.h"
#include "present/help.h"
#include "present/particles.h"
#include "world/map.h"
#include "world/own_level.h"

namespace drennik {

// The difficulty of a new level; nothing depends on it.
enum E_Diffi { DIFFI_NORMAL = 1 };

enum E_Action {
  ACTION_FORWARD = 3,
  ACTION_BACKWARD = 4,
  ACTION_LEFT = 5,
  ACTION_RIGHT = 6,
  ACTION_TURN = 9,        // x, y: mouse motion in pixels
  ACTION_COLLISION = 10,  // one charge for touching a wall: health and the bump
  ACTION_PARTICLE = 11,   // one detector attempt
};

// What the main loop reads once inprogress() turns false: 3, 5 or 6.
enum E_GameState {
  STATE_PLAYING = 1,
  STATE_CLEARED = 2,  // out of the cube; the end message is pending
  STATE_ADVANCE = 3,
  STATE_LOST = 4,  // time or health ran out; the game-over message is pending
  STATE_RESTART = 5,
  STATE_QUIT = 6,
};

class Game : public Container {
 public:

  // Only the level number of previous is read; previous may be null (the first level).
  Game(Game* previous, E_Diffi difficulty);
  // A level of one's choice (a recorded run may start on any).
  Game(int first_level, E_Diffi difficulty);
  // A level of one's own, from its file (not owned: it outlives the game). It is played by the rules,
  // never edited, even in the editor.
  Game(const Ownlevel& own, E_Diffi difficulty);
  ~Game();

  // Advances the level by ms of game time; its particles age by the clock of play (Playclock::now()).
  void tick(unsigned ms);
  // The rules: out of the cube clears the level, no time or no health loses it.
  void cap();
  bool inprogress() const;
  void action(E_Action a, int x = 0, int y = 0);
  // Whether the probe may stand at p.
  bool isvalid(C3_tpl<float> p);
  // The probe's step of this tick ran into a wall, which took share (0 to 1) of it, blocked being the
  // part of the step it took; the tick charges for that share of its time.
  void wall_contact(float share, C3_tpl<float> blocked);
  // The camera of the frame.
  void rotrans();
  void draw();
  // The same frame made by walking the tree and drawing every particle in view, as the editor does.
  void draw_walked();

  bool handle_event(SDL_Event event);
  // True when the event was used.
  bool handle_game_event(SDL_Event event);
  // Held movement keys, read once per frame in every state.
  void handle_state();
  // The same with the held keys given as held_keys() returns them.
  void handle_state(unsigned held);
  // The movement keys the keyboard holds now, one bit each in the order they are read.
  static unsigned held_keys();
  // The bit held_keys() sets for key; 0 for a key that moves nothing.
  static unsigned held_bit(SDLKey key);
  // The view turned by a pad's right stick, as read for this frame, over a tick of ms.
  void handle_look(Stick look, unsigned ms);
  // One detector attempt: at most one particle on a face of a random solid leaf.
  void addparticle();
  // The probe's near sensor: rays in random directions from the probe, a particle where one meets a
  // wall within its reach.
  void sense();
  // A few particles on the wall the probe met, around where it met it.
  void contact_sparks(C3_tpl<float> toward);

  int get_state() const { return state; }
  // The level's number; 0 for a level of one's own.
  int get_level() const { return level; }
  // The level of one's own being played; null for the game's levels.
  const Ownlevel* get_own() const { return own; }
  // Whether the editor's keys and clicks reshape this level: in the editor, unless it is played.
  bool edits() const { return editing; }
  // What ran out, once the level is lost.
  E_Loss get_loss() const { return loss; }

  Entity* get_player() const { return player; }
  Map& get_map() { return map; }
  const Map& get_map() const { return map; }
  const Particles& get_particles() const { return particles; }
  unsigned get_elapsed() const { return elapsed; }
  const Timeleft& get_time() const { return time; }
  const Energy& get_energy() const { return energy; }
  const Timeleft& get_enddelay() const { return enddelay; }
  const Timeleft& get_startmessage() const { return startmessage; }

 private:
  Game(int first_level, const Ownlevel* own_level);
  bool end_screen_clicked();
  // The share of a tick of ms, just added to elapsed, that the level's time runs for: by the rules as
  // first built all of it, otherwise from the first movement key or the end of the opening message,
  // whichever comes first.
  unsigned running_ms(unsigned ms) const;
  void draw_scene(bool walked);

  Entity* player = nullptr;
  Map map;
  Particles particles;
  unsigned elapsed = 0;
  int level = 1;
  Timeleft time;
  Energy energy;
  Timeleft enddelay;
  Interval rhythm;
  Timeleft startmessage;
  int state = STATE_PLAYING;
  E_Loss loss = LOSS_TIME;
  bool highlight = true;
  const Ownlevel* own = nullptr;
  bool editing = false;
  Wallcontact contact;
  // The share of this tick's step the walls took, and the part they took of it.
  float pushed = 0;
  C3_tpl<float> pushed_toward{0, 0, 0};
  // The elapsed time from which a contact drops its particles again.
  unsigned contact_sparks_due = 0;
  bool moved = false;
  // The editor's failed F2, said in the window as well.
  Savenote save_note;
};

}  // namespace drennik
