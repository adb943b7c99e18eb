// game.cpp: a level's life: building it, its ticks and rules, and the frame it draws.
#include "game/game.h"

#include <GL/gl.h>

#include <algorithm>

#include "audio/audio.h"
#include "base/config.h"
#include "base/tweak.h"
#include "game/mouse_grab.h"
#include "game/probe.h"
#include "present/depth_cue.h"
#include "present/help.h"
#include "present/overlay.h"
#include "world/frustum.h"
#include "world/levels.h"

namespace drennik {

namespace {

// The jingles come this long after the level ends.
constexpr unsigned jingle_delay_ms = 2000;

}  // namespace

Game::Game(Game* previous, E_Diffi difficulty)
    : Game(previous != nullptr ? previous->level + 1 : 1, difficulty) {}

Game::Game(int first_level, E_Diffi) : Game(first_level, nullptr) {}

Game::Game(const Ownlevel& own_level, E_Diffi) : Game(0, &own_level) {}

Game::Game(int first_level, const Ownlevel* own_level)
    : time(Tweak::timeleft_i()),
      energy(100, 0),
      enddelay(Tweak::fin_i()),
      rhythm(Tweak::particle_interval_i()),
      startmessage(Tweak::startmessage_i()) {
  set_game(this);
  player = create(ENTITY_PROBE);
  elapsed = 0;
  level = first_level;
  state = STATE_PLAYING;
  highlight = true;
  time.dim(C3_tpl<int>(250, 0, 0), C3_tpl<float>(1, 5, 0), C3_tpl<float>(10, 10, 0));
  energy.dim(C3_tpl<int>(0, 250, 0), C3_tpl<float>(1, 5, 0), C3_tpl<float>(10, 30, 0));
  own = own_level;
  editing = Tweak::editmode_i() == 1 && own == nullptr;
  if (own != nullptr) {
    map.init_tree(own->tree);
    player->set_pos(own->start);
  } else {
    map.init(Levels::at(level).file);
    player->set_pos(Levels::at(level).start);
  }
  map.gen_dl();
  cap();
}

Game::~Game() { map.del_dl(); }

void Game::tick(unsigned ms) {
  elapsed += ms;
  enddelay.tick(ms);
  // Particles live by the clock of play in every state, whether they are in view or not.
  particles.age();
  if (state != STATE_PLAYING) return;
  act(ms);
  Container::tick(ms);
  // Each charge takes its health and plays its bump; an empty gauge takes no more.
  for (unsigned charge = contact.tick(ms, pushed); charge > 0 && !energy.empty(); --charge) {
    action(ACTION_COLLISION);
  }
  if (pushed > 0 && !Config::classic_rules()) contact_sparks(pushed_toward);
  pushed = 0;
  // Fires at most once per tick; after a long tick the next ticks catch up.
  if (rhythm.check(static_cast<int>(elapsed))) {
    for (int i = 0; i < Tweak::particle_count_i(); ++i) action(ACTION_PARTICLE);
    if (!Config::classic_rules()) sense();
  }
  time.tick(running_ms(ms));
  energy.tick(ms);
  startmessage.tick(ms);
  cap();
}

void Game::cap() {
  if (Tweak::playmode_i() == 0) return;
  const C3_tpl<float> p = player->get_pos();
  const float s = Tweak::blockscale_f();
  // The faces of the cube themselves are still inside.
  if (p.x < 0 || p.y < 0 || p.z < 0 || p.x > s || p.y > s || p.z > s) {
    state = STATE_CLEARED;
    Audio::schedule_play(jingle_delay_ms, SAMPLE_PASSED, CHANNEL_RESERVED, 0);
    enddelay.reset();
  }
  // Losing overrides leaving in the same call; each rule schedules its own jingle.
  // Health checked last: a bump in the tick the time ran out is what the screen names.
  if (time.over()) {
    Audio::schedule_play(jingle_delay_ms, SAMPLE_FAILED, CHANNEL_RESERVED, 0);
    state = STATE_LOST;
    loss = LOSS_TIME;
    enddelay.reset();
  }
  if (energy.empty()) {
    Audio::schedule_play(jingle_delay_ms, SAMPLE_FAILED, CHANNEL_RESERVED, 0);
    state = STATE_LOST;
    loss = LOSS_HEALTH;
    enddelay.reset();
  }
}

unsigned Game::running_ms(unsigned ms) const {
  if (Config::classic_rules() || moved) return ms;
  // Unmoved, the clock starts when the opening message ends, maybe within this tick.
  const unsigned wait = static_cast<unsigned>(Tweak::startmessage_i());
  const unsigned before = elapsed - ms;
  return elapsed > wait ? elapsed - std::max(before, wait) : 0;
}

void Game::wall_contact(float share, C3_tpl<float> blocked) {
  pushed = share;
  pushed_toward = blocked;
}

bool Game::inprogress() const {
  return state == STATE_PLAYING || state == STATE_CLEARED || state == STATE_LOST;
}

void Game::action(E_Action a, int x, int y) {
  switch (a) {
    case ACTION_FORWARD:
      player->mark_move_forward();
      moved = true;
      break;
    case ACTION_BACKWARD:
      player->mark_move_backward();
      moved = true;
      break;
    case ACTION_LEFT:
      player->mark_move_left();
      moved = true;
      break;
    case ACTION_RIGHT:
      player->mark_move_right();
      moved = true;
      break;
    case ACTION_TURN:
      player->turn(x, y);
      break;
    case ACTION_COLLISION:
      energy.reduce(Tweak::collisioncost_i());
      Audio::play(SAMPLE_COLLISION, CHANNEL_ANY, 0);
      break;
    case ACTION_PARTICLE:
      addparticle();
      break;
    default:
      break;
  }
}

bool Game::isvalid(C3_tpl<float> p) { return !map.does_collide(p, probe_margin); }

void Game::rotrans() {
  glLoadIdentity();
  player->get_position().rotate();
  player->get_position().translate();
}

// Play replays the list of the walls that can be seen; the editor walks the tree for its highlight and
// its empty leaves, and so draws every particle in view as well.
void Game::draw() { draw_scene(editing && Tweak::debugdraw_i() != 0); }

void Game::draw_walked() { draw_scene(true); }

void Game::draw_scene(bool walked) {
  Frustum* frustum = Frustum::instance();
  frustum->stat_reset();
  glEnable(GL_LIGHTING);
  rotrans();
  glPolygonMode(GL_FRONT_AND_BACK, Tweak::wireframe_i() != 0 ? GL_LINE : GL_FILL);
  frustum->calculate();
  // The editor shows every block as it is, near or far.
  const bool cue = Config::depth_cue() && !editing;
  if (cue) depth_cue_on();
  if (walked) {
    map.debug_draw(highlight);
    particles.draw_all();
  } else {
    map.draw();
    // The list leaves lighting off; the particles are lit.
    glEnable(GL_LIGHTING);
    particles.draw();
  }
  if (cue) depth_cue_off();
  ortho2d(0, 0);
  time.draw();
  // An ended level ticks no more, so its last flash would never run out beside the end messages.
  energy.draw(state == STATE_PLAYING);
  if (state == STATE_CLEARED && enddelay.over()) {
    if (level == Levels::count) {
      Help::end();
    } else {
      Help::fin();
    }
  }
  if (state == STATE_LOST && enddelay.over()) Help::gameover(loss);
  save_note.draw(SDL_GetTicks());
  if (!startmessage.over() && level == 1) {
    if (ismouselocked()) {
      Help::mouselock_off();
    } else {
      Help::mouselock();
    }
  }
  ortho2d_off();
}

}  // namespace drennik
