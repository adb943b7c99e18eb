// main_loop.cpp: events first, then one frame: tick, draw, next level, help, picture, swap.
#include "app/main_loop.h"

#include <GL/gl.h>

#include <iostream>

#include "app/best_times.h"
#include "app/demo/demo_run.h"
#include "app/main.h"
#include "app/settings_file.h"
#include "audio/audio.h"
#include "base/config.h"
#include "base/playclock.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/mouse_grab.h"
#include "present/cleared_time.h"
#include "present/gl_error.h"
#include "present/help.h"
#include "present/level_title.h"
#include "present/overlay.h"
#include "present/screenshot.h"

namespace drennik {

namespace {

// More keys than this that nobody wanted, and the help comes back.
constexpr unsigned unhandled_keys_for_help = 5;
// The help stays up as long as its frames last at 60 frames a second, however fast the machine draws.
constexpr Uint32 help_ms = Tweak::helptime_i() * 1000 / 60;

}  // namespace

Mainloop::Mainloop(std::unique_ptr<Game> first)
    : game_(std::move(first)), help_ms_left_(help_ms), last_frame_(Playclock::now()) {}

Mainloop::~Mainloop() = default;

int Mainloop::run() {
  while (pass()) {
  }
  return demo_ ? demo_->end(game_.get()) : 0;
}

bool Mainloop::pass() {
  SDL_Event event;
  if (demo_ && demo_->playing()) {
    // Played back: the events come from the recording; of the real ones only a stop counts.
    while (SDL_PollEvent(&event))
      if (demo_->stops(event)) return false;
    while (demo_->next_event(event))
      if (!handle(event)) return false;
    return demo_->begin_frame() && frame();
  }
  while (SDL_PollEvent(&event)) {
    if (demo_) demo_->handled(event);
    if (!handle(event)) return false;
  }
  return frame();
}

bool Mainloop::handle(const SDL_Event& event) {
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
    default:
      break;
  }
  return true;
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
      if (help_ms_left_ != 0)
        help_ms_left_ = 0;
      else
        unhandled_keys_ = unhandled_keys_for_help + 1;
      break;
    case SDLK_r:
      Config::toggle_mouse_reverse();
      Settingsfile::keep_mouse_reverse(Config::mouse_reverse() < 0, std::cerr);
      break;
    case SDLK_v:
      Audio::toggle();
      Settingsfile::keep_sound(Audio::is_on(), std::cerr);
      break;
    case SDLK_F10:
      screenshot_due_ = true;
      break;
    case SDLK_F11:
      Config::toggle_record();
      record_frame_ = 0;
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

void Mainloop::new_game() {
  game_.reset();
  game_ = std::make_unique<Game>(nullptr, DIFFI_NORMAL);
  forget_level();
}

bool Mainloop::frame() {
  // Time spent paused never reaches the level: ticks are measured on the clock of play.
  const Uint32 now = Playclock::frame();
  const Uint32 since_last = now - last_frame_;
  last_frame_ = now;
  help_ms_left_ = help_ms_left_ > since_last ? help_ms_left_ - since_last : 0;
  // A recorded run gives its own tick and held keys in place of the measured ones.
  Uint32 tick_ms = now - last_tick_;
  unsigned held = Game::held_keys();
  if (demo_) demo_->frame(now, tick_ms, held);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (!game_) {
    // The frame after a lost level shows only the cleared screen.
    game_ = std::make_unique<Game>(nullptr, DIFFI_NORMAL);
    forget_level();
  } else {
    // While paused the level gets no ticks and the held keys move nothing: the picture stands still.
    if (!pause_.on()) {
      game_->handle_state(held);
      game_->tick(tick_ms);
    }
    last_tick_ = now;
    game_->draw();
    title();
    cleared_time();

    if (!game_->inprogress()) {
      switch (game_->get_state()) {
        case STATE_ADVANCE: {
          // The next level reads the old one's number, so it is built first.
          auto next = std::make_unique<Game>(game_.get(), DIFFI_NORMAL);
          game_ = std::move(next);
          forget_level();
          break;
        }
        case STATE_QUIT:
          return false;
        default:
          game_.reset();
          break;
      }
    }

    if (unhandled_keys_ > unhandled_keys_for_help) {
      help_ms_left_ = help_ms;
      unhandled_keys_ = 0;
    }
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
  // A timed playback draws as fast as it can.
  if (!demo_ || demo_->mode() != Demorun::TIME) SDL_Delay(1);
  Audio::tick();
  error();
  return true;
}

void Mainloop::forget_level() {
  level_start_ = no_start_yet;
  cleared_text_.clear();
}

// Kept once, in the frame whose tick cleared the level; shown with the level-cleared texts. Levels
// past the sixth, the sandbox, keep no time; the editor keeps none.
void Mainloop::cleared_time() {
  if (Tweak::editmode_i() != 0 || game_->get_state() != STATE_CLEARED ||
      !Game::level_start(game_->get_level(), nullptr))
    return;
  if (cleared_text_.empty()) {
    const unsigned ms = game_->get_elapsed() - level_start_;
    const Besttimes::Clear clear = Besttimes::record(Game::level_file(game_->get_level()), ms, std::cerr);
    cleared_text_ = Clearedtime::text(clear.ms, clear.previous_ms, clear.new_best);
  }
  if (!game_->get_enddelay().over()) return;
  ortho2d(0, 0);
  Clearedtime::draw(cleared_text_);
  ortho2d_off();
}

// Only while the level is played: the end messages and the game-over text never share the screen
// with it. The editor shows none. Its time counts from the level's first frame: the first level's
// first tick brings all of start-up, a slow-machine question included, which nobody saw as play.
void Mainloop::title() {
  if (level_start_ == no_start_yet) level_start_ = game_->get_elapsed();
  if (Tweak::editmode_i() != 0 || game_->get_state() != STATE_PLAYING ||
      game_->get_elapsed() - level_start_ >= Leveltitle::shown_ms)
    return;
  ortho2d(0, 0);
  Leveltitle::draw(game_->get_level());
  ortho2d_off();
}

// The picture is taken from the finished back buffer, so it is the frame the swap puts on screen.
void Mainloop::show() {
  if (screen) {
    if (screenshot_due_) screenshot(screen->w, screen->h, 0);
    if (Config::record()) record_frame_ = record_screenshot(screen->w, screen->h, record_frame_);
  }
  screenshot_due_ = false;
  SDL_GL_SwapBuffers();
}

}  // namespace drennik
