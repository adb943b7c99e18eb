// demo_run.cpp: events to lines and back, the recorded clock and ticks in place of the live ones, and
// the verdict at the end.
#include "app/demo/demo_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/demo/demo_state.h"
#include "base/config.h"
#include "base/playclock.h"
#include "base/sensitivity.h"
#include "base/signals.h"
#include "base/version.h"
#include "game/game.h"
#include "game/probe.h"
#include "world/levels.h"
#ifdef __EMSCRIPTEN__
#include "web/keys.h"
#endif

namespace drennik {

namespace {

// How often a playback reads the real events for a stop while it is busy with recorded ones.
constexpr Uint32 stop_look_ms = 50;

// A recorded run holds SDL 1.2's key numbers on every build, so that it plays on the other: the
// browser's SDL numbers the keys without a character otherwise.
std::int32_t recorded_key(int sym) {
#ifdef __EMSCRIPTEN__
  return web::desktop_key(sym);
#else
  return sym;
#endif
}

// The inverse of recorded_key: a key number from a demo file becomes the one this build's SDL
// uses. Where both builds share the numbers it passes through unchanged.
int played_key(std::int32_t recorded) {
#ifdef __EMSCRIPTEN__
  return web::browser_key(recorded);
#else
  return recorded;
#endif
}

// False for the kinds of event the game never reads: they are not written down.
bool to_demo(const SDL_Event& in, Demoevent& out) {
  // Cleared first, so that values a kind does not set are written as 0 instead of what an earlier
  // event left there. This also holds for a refused event: out is then the default, and only the
  // return value tells that it is not to be used.
  out = Demoevent();
  std::int32_t* v = out.value;
  switch (in.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = in.type == SDL_KEYDOWN ? Demoevent::KEY_DOWN : Demoevent::KEY_UP;
      v[0] = recorded_key(in.key.keysym.sym);
      v[1] = in.key.keysym.mod;
      v[2] = in.key.keysym.unicode;
      return true;
    case SDL_MOUSEMOTION:
      out.kind = Demoevent::MOTION;
      v[0] = in.motion.state;
      v[1] = in.motion.x;
      v[2] = in.motion.y;
      v[3] = in.motion.xrel;
      v[4] = in.motion.yrel;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = in.type == SDL_MOUSEBUTTONDOWN ? Demoevent::BUTTON_DOWN : Demoevent::BUTTON_UP;
      v[0] = in.button.button;
      v[1] = in.button.x;
      v[2] = in.button.y;
      return true;
    case SDL_VIDEORESIZE:
      out.kind = Demoevent::RESIZE;
      v[0] = in.resize.w;
      v[1] = in.resize.h;
      return true;
    case SDL_ACTIVEEVENT:
      out.kind = Demoevent::ACTIVE;
      v[0] = in.active.gain;
      v[1] = in.active.state;
      return true;
    case SDL_VIDEOEXPOSE:
      out.kind = Demoevent::EXPOSE;
      return true;
    case SDL_QUIT:
      out.kind = Demoevent::QUIT;
      return true;
    // The sticks are not events of the run: the frames hold the keys and the turning they gave.
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      out.kind = in.type == SDL_JOYBUTTONDOWN ? Demoevent::PAD_DOWN : Demoevent::PAD_UP;
      v[0] = in.jbutton.button;
      return true;
    default:
      return false;
  }
}

// The way back from to_demo, field for field. The event starts zeroed, so what a demo does not
// hold, such as the device number, reads as 0. Each state of a key or button is not recorded but
// follows from the kind: KEY_DOWN gives SDL_PRESSED, KEY_UP gives SDL_RELEASED.
SDL_Event to_sdl(const Demoevent& in) {
  SDL_Event out{};
  const std::int32_t* v = in.value;
  switch (in.kind) {
    case Demoevent::KEY_DOWN:
    case Demoevent::KEY_UP:
      out.type = in.kind == Demoevent::KEY_DOWN ? SDL_KEYDOWN : SDL_KEYUP;
      out.key.state = in.kind == Demoevent::KEY_DOWN ? SDL_PRESSED : SDL_RELEASED;
      out.key.keysym.sym = static_cast<SDLKey>(played_key(v[0]));
      out.key.keysym.mod = static_cast<SDLMod>(v[1]);
      out.key.keysym.unicode = static_cast<Uint16>(v[2]);
      break;
    case Demoevent::MOTION:
      out.type = SDL_MOUSEMOTION;
      out.motion.state = static_cast<Uint8>(v[0]);
      out.motion.x = static_cast<Uint16>(v[1]);
      out.motion.y = static_cast<Uint16>(v[2]);
      // The relative motion is signed, unlike the position: a recorded -3 has to come out as -3,
      // where a Uint16 would make it 65533.
      out.motion.xrel = static_cast<Sint16>(v[3]);
      out.motion.yrel = static_cast<Sint16>(v[4]);
      break;
    case Demoevent::BUTTON_DOWN:
    case Demoevent::BUTTON_UP:
      out.type = in.kind == Demoevent::BUTTON_DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      out.button.state = in.kind == Demoevent::BUTTON_DOWN ? SDL_PRESSED : SDL_RELEASED;
      out.button.button = static_cast<Uint8>(v[0]);
      out.button.x = static_cast<Uint16>(v[1]);
      out.button.y = static_cast<Uint16>(v[2]);
      break;
    case Demoevent::RESIZE:
      out.type = SDL_VIDEORESIZE;
      out.resize.w = v[0];
      out.resize.h = v[1];
      break;
    case Demoevent::ACTIVE:
      out.type = SDL_ACTIVEEVENT;
      out.active.gain = static_cast<Uint8>(v[0]);
      out.active.state = static_cast<Uint8>(v[1]);
      break;
    case Demoevent::EXPOSE:
      out.type = SDL_VIDEOEXPOSE;
      break;
    case Demoevent::QUIT:
      out.type = SDL_QUIT;
      break;
    case Demoevent::PAD_DOWN:
    case Demoevent::PAD_UP:
      out.type = in.kind == Demoevent::PAD_DOWN ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      out.jbutton.state = in.kind == Demoevent::PAD_DOWN ? SDL_PRESSED : SDL_RELEASED;
      out.jbutton.button = static_cast<Uint8>(v[0]);
      break;
  }
  return out;
}

}  // namespace

bool Demorun::play(const std::string& path, Mode mode, std::string& error) {
  // The mode and the cursors are set only after all the checks below pass, so a failed call leaves
  // the run in the mode it had, though demo_ may already have been loaded into.
  if (!demo_.load(path, error)) return false;
  // Its own level is checked as a level file is, and starts where it started.
  if (demo_.level == 0 && !own_.take(demo_.own_name, demo_.own_tree, probe_margin, error, &demo_.own_start)) {
    // On the right, error still holds the reason take gave; the level's name is put before it.
    error = "its level " + demo_.own_name + ": " + error;
    return false;
  }
  if (demo_.level != 0 && !Levels::played(demo_.level)) {
    error = "starts on level " + std::to_string(demo_.level) + ", which this game does not have";
    return false;
  }
  mode_ = mode;
  path_ = path;
  // The two cursors of a playback: pass_ is an index into passes, while event_ counts within that
  // pass and is not an index into events.
  pass_ = 0;
  event_ = 0;
  return true;
}

bool Demorun::record(const std::string& path, std::uint32_t seed, int level, std::string& why,
                     const Ownlevel* own) {
  // What decides how the same input plays: the level, the seed, the window, the mouse.
  Demo header;
  header.game_version = game_version;
  // 0 is the mark of a level of one's own, the same that play tests for, so a level number given
  // along with own is ignored.
  header.level = own != nullptr ? 0 : level;
  if (own != nullptr) {
    header.own_name = own->name;
    header.own_start = own->start;
    header.own_tree = own->tree;
  }
  header.seed = seed;
  const SDL_Surface* screen = SDL_GetVideoSurface();
  // The real size of the window when there is one, otherwise the configured size.
  header.width = screen ? screen->w : static_cast<int>(Config::dx());
  header.height = screen ? screen->h : static_cast<int>(Config::dy());
  header.invert = Config::mouse_reverse() < 0;
  header.sensitivity = static_cast<std::uint32_t>(Sensitivity::units(Config::sensitivity()));
  header.classic = Config::classic_rules();
  // A file that cannot be opened leaves the mode as it was, so the game can go on unrecorded. The
  // note below comes after this because it names the writer's part file.
  if (!writer_.open(path, header, why)) return false;
  Signals::set_fatal_note("Recorded run kept up to its last second in " + writer_.part_path() + "\n");
  mode_ = RECORD;
  path_ = path;
  return true;
}

// From the first call on, frame puts these keys in place of the ones held while recording. A flag
// of its own tells this from no steering, so steer(0) means no keys held, not the player's keys
// again.
void Demorun::steer(unsigned held) {
  steering_ = true;
  steered_ = held;
}

// Takes the real events off SDL's queue and drops all but a quit or Escape, so live input does not
// mix with the recorded. A stop is final: once stopped_ is set, polling ends and nothing here
// clears it.
bool Demorun::stop_seen() {
  stop_looked_ = SDL_GetTicks();
  SDL_Event event;
  while (!stopped_ && SDL_PollEvent(&event))
    stopped_ = event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
  if (Signals::stop_asked() != 0) stopped_ = true;
  return stopped_;
}

bool Demorun::next_event(SDL_Event& event) {
  // Unsigned subtraction stays right when the tick count wraps: a last look at 4294967290 and a
  // present of 50 give 56, so it is time to look again. The queue is read only when that much time
  // has passed.
  if (SDL_GetTicks() - stop_looked_ >= stop_look_ms && stop_seen()) return false;
  if (stopped_ || pass_ >= demo_.passes.size()) return false;
  const Demopass& pass = demo_.passes[pass_];
  // The pass's events are used up, but pass_ stays: only frame moves on to the next pass. With
  // first 10 and count 3 the events handed out are 10, 11 and 12, then false until that frame is
  // done.
  if (event_ >= pass.count) return false;
  event = to_sdl(demo_.events[pass.first + event_]);
  ++event_;
  return true;
}

// Writes down an event of a recorded run; in a playback it does nothing, so the same event loop
// can serve both.
void Demorun::handled(const SDL_Event& event) {
  if (mode_ != RECORD) return;
  Demoevent line;
  if (to_demo(event, line)) writer_.event(line);
}

bool Demorun::begin_frame() {
  // False ends the playback. A last pass without a frame still gives its events through next_event
  // before it stops here.
  if (stopped_ || pass_ >= demo_.passes.size() || !demo_.passes[pass_].framed) return false;
  const Demopass& pass = demo_.passes[pass_];
  // The start for both the pacing below and the speed that end prints.
  if (frames_ == 0) first_wall_ = SDL_GetTicks();
  // Paced: each frame is shown no earlier than it was in the recording, counted from the first. The
  // wait is cut short by a stop.
  if (mode_ == PLAY && frames_ > 0) {
    // With a first clock of 5000 and this one at 5040, the frame is due 40 ms after the first; if
    // 25 have passed, 15 are left to wait.
    const Uint32 due = pass.clock - demo_.passes.front().clock;
    for (;;) {
      const Uint32 spent = SDL_GetTicks() - first_wall_;
      // The first test must come first, as due - spent would wrap when the frame is late. A wait
      // of a second or more is not made at all.
      if (due <= spent || due - spent >= 1000) break;
      if (stop_seen()) return false;
      // Slept in slices of at most 50 ms, so that a stop is noticed between them: 120 ms left
      // become about 50, 50 and 20.
      SDL_Delay(std::min<Uint32>(due - spent, stop_look_ms));
    }
  }
  Playclock::drive(pass.clock);
  return true;
}

// Closes one pass. In a playback the recorded values replace the caller's tick, keys and stick,
// and clock is not used; in a recording the caller's values are written down. A playback must have
// had true from begin_frame for this pass, since the index is not checked here.
void Demorun::frame(Uint32 clock, Uint32& tick_ms, unsigned& held, Stick& look) {
  if (playing()) {
    const Demopass& pass = demo_.passes[pass_];
    tick_ms = pass.tick_ms;
    held = pass.held;
    look.x = pass.look_x;
    look.y = pass.look_y;
    ++pass_;
    event_ = 0;
  } else if (mode_ == RECORD) {
    // Set through the reference, so the game plays the very keys that are written down.
    if (steering_) held = steered_;
    Demopass pass;
    pass.framed = true;
    pass.tick_ms = tick_ms;
    pass.clock = clock;
    pass.held = held;
    pass.look_x = look.x;
    pass.look_y = look.y;
    // The writer is called first, even after a failure; the flag only keeps the message to one,
    // and spares end from repeating it.
    if (!writer_.frame(pass, SDL_GetTicks()) && !write_failed_) {
      write_failed_ = true;
      std::cerr << "Demo file " << path_
                << (writer_.too_large() ? " reached 64 MB, the most a playback reads"
                                        : " could not be written further")
                << ": the recording stops, " << kept_where() << std::endl;
    }
  }
  ++frames_;
}

std::string Demorun::kept_where() const {
  return writer_.kept() ? writer_.part_path() + " keeps it up to here"
                        : writer_.part_path() + " was removed or replaced meanwhile: the run is lost";
}

// Prints the state line in every mode, then returns the status: 0 when a recording was finished, a
// playback matched, or neither was running.
int Demorun::end(const Game* game) {
  const std::string line = state_line(game);
  std::cout << "final: " << line << std::endl;
  int status = 0;
  if (mode_ == RECORD) {
    // The note names the part file as the place of the run, so it is cleared before the writer
    // finishes.
    Signals::set_fatal_note("");
    if (!writer_.finish(line)) {
      // A write that failed in the run has said so already.
      if (!write_failed_)
        std::cerr << "Demo file " << path_ << " could not be written; "
                  << (writer_.kept()
                          ? "the run is kept in " + writer_.part_path()
                          : writer_.part_path() + " was removed or replaced meanwhile: the run is lost")
                  << std::endl;
      status = 1;
    }
  } else if (playing()) {
    if (mode_ == TIME) {
      const double seconds = (SDL_GetTicks() - first_wall_) / 1000.0;
      // For example, 1000 frames in 4 seconds print 250.0 frames a second; a run of no measurable
      // length prints 0.0 instead of dividing by zero.
      char speed[128];
      std::snprintf(speed, sizeof speed, "%zu frames, %.3f seconds, %.1f frames a second", frames_, seconds,
                    seconds > 0 ? frames_ / seconds : 0.0);
      std::cout << speed << std::endl;
    }
    // The order matters: a stopped run has not reached the point to compare, even if its demo was
    // also cut, and a cut demo has an empty final line that no played one should be held against.
    if (stopped_) {
      // Stopped before its end, a playback proves nothing: only one played to its end and matched
      // ends with 0.
      std::cout << "Playback stopped by the player after " << frames_ << " of " << demo_.passes.size()
                << " frames" << std::endl;
      status = stopped_status;
    } else if (demo_.cut) {
      std::cerr << "Demo " << path_ << " was cut off after " << demo_.passes.size()
                << " frames: played to its cut, with no end to compare" << std::endl;
      status = cut_status;
    } else if (line != demo_.final_line) {
      std::cerr << "Demo " << path_ << " ended differently from its recording" << std::endl
                << "  recorded: " << demo_.final_line << std::endl
                << "  played:   " << line << std::endl;
      status = 1;
    }
  }
  mode_ = OFF;
  return status;
}

}  // namespace drennik
