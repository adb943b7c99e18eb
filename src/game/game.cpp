// game.cpp: a level's life: building it, its ticks and rules, and the frame it draws.
#include "game/game.h"

namespace drennik {

Game::Game(Game* previous, E_Diffi) {
  set_game(this);
  player = create(ENTITY_PROBE);
  level = previous != nullptr ? previous->level + 1 : 1;
}

Game::~Game() {}

void Game::tick(unsigned ms) { elapsed += ms; }

void Game::cap() {}

bool Game::inprogress() const {
  return state == STATE_PLAYING || state == STATE_CLEARED || state == STATE_LOST;
}

void Game::action(E_Action a, int x, int y) {
  switch (a) {
    case ACTION_FORWARD:
      player->mark_move_forward();
      break;
    case ACTION_BACKWARD:
      player->mark_move_backward();
      break;
    case ACTION_LEFT:
      player->mark_move_left();
      break;
    case ACTION_RIGHT:
      player->mark_move_right();
      break;
    case ACTION_TURN:
      player->turn(x, y);
      break;
    case ACTION_PARTICLE:
      addparticle();
      break;
    default:
      break;
  }
}

bool Game::isvalid(C3_tpl<float>) { return true; }

void Game::rotrans() {}

void Game::draw() {}

bool Game::handle_event(SDL_Event event) { return handle_game_event(event); }

bool Game::handle_game_event(SDL_Event) { return false; }

void Game::handle_state() {}

void Game::addparticle() {}

}  // namespace drennik
