// main_loop.cpp: a pass in three halves, one way: the events, the update (ticks, the level's times, the
// next level), the frame drawn from that state and shown.
#include "app/main_loop.h"

#include <GL/gl.h>

#include <iostream>
#include <sstream>
#include <string>

#include "app/best_times.h"
#include "app/demo/demo_run.h"
#include "app/main.h"
#include "app/settings_file.h"
#include "audio/audio.h"
#include "base/config.h"
#include "base/playclock.h"
#include "base/signals.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/mouse_grab.h"
#include "game/probe.h"
#include "present/cleared_time.h"
#include "present/gl_error.h"
#include "present/help.h"
#include "present/level_title.h"
#include "present/overlay.h"
#include "present/screenshot.h"
#include "world/levels.h"
#include "world/own_level.h"

namespace drennik {

namespace {

// More keys than this that nobody wanted, and the help comes back.
constexpr unsigned unhandled_keys_for_help = 5;
// The help stays up as long as its frames last at 60 frames a second, however fast the machine draws.
constexpr Uint32 help_ms = Tweak::helptime_i() * 1000 / 60;
// A paused game looks for events this often, and sees to the sound at least this often.
constexpr Uint32 idle_look_ms = 10;
constexpr Uint32 idle_wait_ms = 250;

}  // namespace

Mainloop::Mainloop(std::unique_ptr<Game> first)
    : game_(std::move(first)),
      own_(game_ ? game_->get_own() : nullptr),
      help_ms_left_(help_ms),
      last_frame_(Playclock::now()) {}

Mainloop::~Mainloop() = default;

int Mainloop::run() {
  for (;;) {
    // Paused (iconified too: that pauses), the picture stands still: nothing is drawn until an
    // event may change it. Now and then the sound is looked after all the same.
    if (idle() && !event_within(idle_wait_ms)) {
      Audio::tick();
      continue;
    }
    if (!pass()) break;
  }
  return end();
}

bool Mainloop::idle() const { return pause_.on() && !(demo_ && demo_->playing()); }

// SDL 1.2 has no wait with a time limit; a short sleep between looks costs next to nothing.
bool Mainloop::event_within(Uint32 ms) {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    if (Signals::stop_asked() != 0 || SDL_PollEvent(nullptr) != 0) return true;
    if (SDL_GetTicks() - start >= ms) return false;
    SDL_Delay(idle_look_ms);
  }
}

int Mainloop::end() { return demo_ ? demo_->end(game_.get()) : 0; }

bool Mainloop::pass() {
  if (!take_events() || !update()) return false;
  draw();
  // A timed playback draws as fast as it can.
  if (!demo_ || demo_->mode() != Demorun::TIME) SDL_Delay(1);
  error();
  return true;
}

bool Mainloop::take_events() {
  SDL_Event event;
  if (demo_ && demo_->playing()) {
    // Played back: the events come from the recording; of the real ones only a stop counts, and it is
    // looked for between the recorded events too, however long they take.
    if (demo_->stop_seen()) return false;
    while (demo_->next_event(event))
      if (!handle(event)) return false;
    return demo_->begin_frame();
  }
  while (next_event(event)) {
    if (demo_) demo_->handled(event);
    if (!handle(event)) return false;
  }
  return true;
}

// A signal asking the game to end is taken as a closed window, so a recording ends with it as a run
// ends with the close button.
bool Mainloop::next_event(SDL_Event& event) {
  if (Signals::stop_asked() != 0) {
    event = SDL_Event{};
    event.type = SDL_QUIT;
    return true;
  }
  return SDL_PollEvent(&event) != 0;
}

bool Mainloop::handle(const SDL_Event& event) {
  if (pad_.take(event)) return true;
  if (pause_.handle(event)) return true;
  if (game_ && game_->handle_event(event)) return true;
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_VIDEORESIZE:
      // A resized window is always a window, never the full screen.
      setmode(event.resize.w, event.resize.h, false);
      break;
    case SDL_KEYDOWN:
      key(event.key.keysym.sym);
      break;
    case SDL_JOYBUTTONDOWN:
      if (event.jbutton.button == Gamepad::HELP) toggle_help();
      break;
    default:
      break;
  }
  return true;
}

void Mainloop::toggle_help() {
  if (help_ms_left_ != 0)
    help_ms_left_ = 0;
  else
    unhandled_keys_ = unhandled_keys_for_help + 1;
}

void Mainloop::key(SDLKey symbol) {
  switch (symbol) {
    case SDLK_f:
      if (screen) SDL_WM_ToggleFullScreen(screen);
      break;
    case SDLK_m:
      togglemouselock();
      break;
    case SDLK_n:
      new_game();
      break;
    case SDLK_h:
    case SDLK_F1:
      toggle_help();
      break;
    case SDLK_r:
      Config::toggle_mouse_reverse();
      Settingsfile::keep_mouse_reverse(Config::mouse_reverse() < 0, std::cerr);
      break;
    case SDLK_v:
      Audio::toggle();
      Settingsfile::keep_sound(Audio::is_on(), std::cerr);
      break;
    // A playback writes no file: its pictures would be the recording's, not the player's.
    case SDLK_F10:
      if (Config::writes_files()) screenshot_due_ = true;
      break;
    case SDLK_F5:
      // The editor's alone: the game has no level in the making.
      if (Tweak::editmode_i() == 1) {
        play_edited();
        break;
      }
      ++unhandled_keys_;
      break;
    case SDLK_F11:
      if (!Config::writes_files()) break;
      Config::toggle_capture();
      capture_frame_ = 0;
      capture_told_ = false;
      break;
    // The game's own keys.
    case SDLK_a:
    case SDLK_d:
    case SDLK_s:
    case SDLK_w:
    case SDLK_ESCAPE:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_RIGHT:
    case SDLK_LEFT:
      break;
    default:
      ++unhandled_keys_;
      break;
  }
}

std::unique_ptr<Game> Mainloop::first_game() const {
  if (edited_) return std::make_unique<Game>(*played_, DIFFI_NORMAL);
  return own_ ? std::make_unique<Game>(*own_, DIFFI_NORMAL) : std::make_unique<Game>(nullptr, DIFFI_NORMAL);
}

// The tree as it is, from where the level starts; a level the rules cannot play (one block, a start
// in a wall) is said, and the editor goes on.
void Mainloop::play_edited() {
  if (!game_ || !game_->edits() || edited_) return;
  std::ostringstream tree;
  game_->get_map().get_root().save(tree);
  const Level& level = Levels::at(game_->get_level());
  auto played = std::make_unique<Ownlevel>();
  std::string why;
  if (!played->take(level.file, tree.str(), probe_margin, why, &level.start)) {
    std::cerr << "drennik-edit: the level cannot be played: " << why << std::endl;
    return;
  }
  played_ = std::move(played);
  edited_ = std::move(game_);
  game_ = first_game();
  forget_level();
}

void Mainloop::back_to_editor() {
  ended_ = std::move(game_);
  game_ = std::move(edited_);
  forget_level();
  // The editor's clicks pick blocks: the pointer is the player's again.
  if (ismouselocked()) unlockmouse();
}

void Mainloop::new_game() {
  game_.reset();
  game_ = first_game();
  forget_level();
}

bool Mainloop::update() {
  // Time spent paused never reaches the level: ticks are measured on the clock of play.
  const Uint32 now = Playclock::frame();
  const Uint32 since_last = now - last_frame_;
  last_frame_ = now;
  help_ms_left_ = help_ms_left_ > since_last ? help_ms_left_ - since_last : 0;
  // A recorded run gives its own tick, held keys and right stick in place of the measured ones. The
  // left stick holds the movement keys it stands for.
  Uint32 tick_ms = now - last_tick_;
  unsigned held = Game::held_keys() | Gamepad::held(pad_.move());
  Stick look = pad_.look();
  if (demo_) demo_->frame(now, tick_ms, held, look);
  // The level that ended last pass has had its last frame.
  ended_.reset();
  fresh_ = !game_;
  if (fresh_) {
    // The pass after a lost level only starts it again (or the first one); its frame shows nothing.
    game_ = own_ ? first_game() : std::make_unique<Game>(restart_level_, DIFFI_NORMAL);
    forget_level();
    Audio::tick();
    return true;
  }
  // While paused the level gets no ticks and the held keys and the sticks move nothing: the picture
  // stands still.
  if (!pause_.on()) {
    game_->handle_state(held);
    game_->handle_look(look, tick_ms);
    game_->tick(tick_ms);
  }
  last_tick_ = now;
  // The level's time counts from its first frame: the first level's first tick brings all of
  // start-up, a slow-machine question included, which nobody saw as play.
  if (level_start_ == no_start_yet) level_start_ = game_->get_elapsed();
  keep_cleared_time();
  if (unhandled_keys_ > unhandled_keys_for_help) {
    help_ms_left_ = help_ms;
    unhandled_keys_ = 0;
  }
  Audio::tick();
  if (game_->inprogress()) return true;
  // However the editor's play ends, cleared, lost, skipped or left with Escape, the editor is back.
  if (edited_) {
    back_to_editor();
    return true;
  }
  // An ended level still shows this pass's frame; what follows it begins with the next pass.
  switch (game_->get_state()) {
    case STATE_ADVANCE: {
      // A level of one's own is the only one: after it, or skipped, nothing follows.
      if (own_) return false;
      // The next level reads the old one's number, so it is built first.
      auto next = std::make_unique<Game>(game_.get(), DIFFI_NORMAL);
      ended_ = std::move(game_);
      game_ = std::move(next);
      forget_level();
      break;
    }
    case STATE_QUIT:
      return false;
    default:
      // A lost level is played again from its start; the rules as first built begin the game anew.
      restart_level_ = Config::classic_rules() ? 1 : game_->get_level();
      ended_ = std::move(game_);
      break;
  }
  return true;
}

void Mainloop::draw() {
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!fresh_) {
    Game& shown = ended_ ? *ended_ : *game_;
    shown.draw();
    title(shown);
    cleared_time(shown);
    if (help_ms_left_ != 0) {
      ortho2d(0, 0);
      Help::controls();
      Help::gameplay();
      ortho2d_off();
    }
    if (pause_.on()) {
      ortho2d(0, 0);
      Help::paused();
      ortho2d_off();
    }
  }
  show();
}

void Mainloop::forget_level() {
  level_start_ = no_start_yet;
  cleared_text_.clear();
}

// Kept once, in the pass whose tick cleared the level: a level of one's own under its file's name,
// the game's under theirs. Levels past the sixth, the sandbox, keep no time; the editor keeps none.
void Mainloop::keep_cleared_time() {
  if (Tweak::editmode_i() != 0 || game_->get_state() != STATE_CLEARED || !cleared_text_.empty()) return;
  const Ownlevel* own = game_->get_own();
  if (own == nullptr && !Levels::played(game_->get_level())) return;
  const std::string key =
      own != nullptr ? Besttimes::file_key(own->where) : Levels::at(game_->get_level()).file;
  const unsigned ms = game_->get_elapsed() - level_start_;
  const Besttimes::Clear clear = Besttimes::cleared(key, ms, std::cerr);
  cleared_text_ = Clearedtime::text(clear.ms, clear.previous_ms, clear.new_best);
}

// Shown with the level-cleared texts, once the end delay is over.
void Mainloop::cleared_time(const Game& shown) const {
  if (cleared_text_.empty() || shown.get_state() != STATE_CLEARED || !shown.get_enddelay().over()) return;
  ortho2d(0, 0);
  Clearedtime::draw(cleared_text_);
  ortho2d_off();
}

// Only while the level is played: the end messages and the game-over text never share the screen
// with it. The editor shows none.
void Mainloop::title(const Game& shown) const {
  if (shown.edits() || shown.get_state() != STATE_PLAYING ||
      shown.get_elapsed() - level_start_ >= Leveltitle::shown_ms)
    return;
  ortho2d(0, 0);
  if (const Ownlevel* own = shown.get_own())
    Leveltitle::draw(Leveltitle::own(own->name), "");
  else
    Leveltitle::draw(shown.get_level());
  ortho2d_off();
}

// The picture is taken from the finished back buffer, so it is the frame the swap puts on screen.
void Mainloop::show() {
  if (screen) {
    std::string why;
    if (screenshot_due_ && !screenshot(screen->w, screen->h, 0, &why))
      std::cerr << "drennik: screenshot not written: " << why << std::endl;
    if (Config::capturing()) {
      const unsigned frame = capture_screenshot(screen->w, screen->h, capture_frame_, &why);
      // Said once a capture: a full disk stays full for the frames after.
      if (frame == capture_frame_ && !capture_told_)
        std::cerr << "drennik: capture's frames not written: " << why << std::endl;
      capture_told_ = capture_told_ || frame == capture_frame_;
      capture_frame_ = frame;
    }
  }
  screenshot_due_ = false;
  SDL_GL_SwapBuffers();
}

}  // namespace drennik
