// game_input.cpp: what the level does with keys, clicks, mouse motion and the pad's continue button,
// and the held movement keys and the pad's right stick.
#include <iostream>

#include "base/config.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/mouse_grab.h"
#include "math/c3_format.h"
#include "world/frustum.h"
#include "world/levels.h"

namespace drennik {

namespace {

// The collision printout's margin, a little under the probe's own.
constexpr float coll_margin = 0.1f;

// Held keys and the move each asks for, in the order they are read.
struct HeldKey {
  SDLKey key;
  E_Action action;
};
const HeldKey held_table[] = {
    {SDLK_a, ACTION_LEFT},      {SDLK_LEFT, ACTION_LEFT},     {SDLK_d, ACTION_RIGHT},
    {SDLK_RIGHT, ACTION_RIGHT}, {SDLK_w, ACTION_FORWARD},     {SDLK_s, ACTION_BACKWARD},
    {SDLK_UP, ACTION_FORWARD},  {SDLK_DOWN, ACTION_BACKWARD},
};

// The keys that reshape or save the level being edited, below.
bool edit_key(SDLKey key) {
  return key == SDLK_1 || key == SDLK_2 || key == SDLK_3 || key == SDLK_4 || key == SDLK_F2 || key == SDLK_F4;
}

}  // namespace

bool Game::handle_event(SDL_Event event) { return handle_game_event(event); }

// On an end screen whose delay is over, any key or click moves on. True when it did.
bool Game::end_screen_clicked() {
  if (state == STATE_CLEARED && enddelay.over()) {
    state = level == Levels::count ? STATE_QUIT : STATE_ADVANCE;
    return true;
  }
  if (state == STATE_LOST && enddelay.over()) {
    state = STATE_RESTART;
    return true;
  }
  return false;
}

bool Game::handle_game_event(SDL_Event event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (end_screen_clicked()) return true;
      // A level played in the editor is played, not reshaped.
      if (Tweak::editmode_i() == 1 && !editing && edit_key(event.key.keysym.sym)) return false;
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
          state = STATE_QUIT;
          return true;
        case SDLK_l:
          state = STATE_ADVANCE;
          return true;
        case SDLK_p:
          action(ACTION_PARTICLE);
          return true;
        case SDLK_y:
          std::cout << "pos: " << player->get_pos() << std::endl;
          return true;
        case SDLK_c:
          std::cout << "coll: " << (map.does_collide(player->get_pos(), coll_margin) ? 1 : 0) << std::endl;
          return true;
        case SDLK_x:
          Frustum::instance()->stat_print();
          return true;
        // The editor keys: the map itself ignores them outside edit mode.
        case SDLK_1:
          map.toggle_selected();
          return true;
        case SDLK_2:
          map.split_selected();
          return true;
        case SDLK_3:
          map.merge_selected();
          return true;
        case SDLK_4:
          map.check();
          return true;
        case SDLK_F2:
          // A playback writes no file, the editor's saves included.
          if (Config::writes_files()) {
            std::string said;
            map.save(&said);
            save_note.set(said, SDL_GetTicks());
          }
          return true;
        case SDLK_F4:
          map.load("");
          return true;
        default:
          return false;
      }
    case SDL_MOUSEMOTION:
      // Consumed also while the mouse is free, so that it turns nothing then. The first motion after
      // SDL moved the pointer is that move, however far the pointer was.
      if (take_mouse_jump() || !ismouselocked()) return true;
      action(ACTION_TURN, event.motion.xrel, event.motion.yrel);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (editing) {
        // SDL counts rows from the top, OpenGL from the bottom.
        map.select(event.button.x, Config::dy() - 1 - event.button.y);
        return true;
      }
      if (!ismouselocked()) lockmouse();
      end_screen_clicked();
      return true;
    case SDL_JOYBUTTONDOWN:
      if (event.jbutton.button != Gamepad::CONTINUE) return false;
      end_screen_clicked();
      return true;
    default:
      return false;
  }
}

void Game::handle_state() { handle_state(held_keys()); }

void Game::handle_state(unsigned held) {
  for (unsigned i = 0; i < sizeof held_table / sizeof held_table[0]; ++i)
    if (held & (1u << i)) action(held_table[i].action);
}

void Game::handle_look(Stick look, unsigned ms) {
  const Lookturn turn = Gamepad::turning(look, ms);
  if (turn.x != 0 || turn.y != 0) player->turn(turn.x, turn.y);
}

unsigned Game::held_keys() {
  const Uint8* keys = SDL_GetKeyState(nullptr);
  if (keys == nullptr) return 0;
  unsigned held = 0;
  for (unsigned i = 0; i < sizeof held_table / sizeof held_table[0]; ++i)
    if (keys[held_table[i].key]) held |= 1u << i;
  return held;
}

unsigned Game::held_bit(SDLKey key) {
  for (unsigned i = 0; i < sizeof held_table / sizeof held_table[0]; ++i)
    if (held_table[i].key == key) return 1u << i;
  return 0;
}

}  // namespace drennik
