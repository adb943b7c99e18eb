// demo_run.h: the main loop's side of a recorded run: writes down what the loop handles and uses, or
// feeds a recording back in place of the keyboard, the mouse and the clocks.
#pragma once

#include <SDL.h>

#include <string>

#include "app/demo/demo.h"
#include "app/demo/demo_writer.h"
#include "game/gamepad.h"
#include "world/own_level.h"

namespace drennik {

class Game;

class Demorun {
 public:
  enum Mode { OFF, RECORD, PLAY, TIME };

  // Playback from path, paced as recorded (PLAY) or as fast as frames are drawn (TIME); false with
  // the reason in error.
  bool play(const std::string& path, Mode mode, std::string& error);
  // Records into path a run that starts on level with the random numbers seeded by seed; the window
  // and the mouse are read as they are now. False, with the reason in why, when the file cannot be made.
  // A run on a level of one's own (own not null) keeps that level in the file.
  bool record(const std::string& path, std::uint32_t seed, int level, std::string& why,
              const Ownlevel* own = nullptr);
  // Recording: the movement keys held for the next frames in place of the keyboard's (a pilot that
  // flies the probe), as held_keys() gives them; steer_off() gives the keyboard back.
  void steer(unsigned held);
  void steer_off() { steering_ = false; }

  Mode mode() const { return mode_; }
  bool playing() const { return mode_ == PLAY || mode_ == TIME; }
  const Demo& demo() const { return demo_; }
  // The level of one's own a playback plays, as its run holds it; null for the game's levels.
  const Ownlevel* own() const { return playing() && demo_.level == 0 ? &own_ : nullptr; }

  // The loop's hooks, in the order a pass calls them.
  // Playback: whether it is to stop: Escape or a closed window among the real events, which are all
  // read and otherwise dropped, or a signal asking the game to end.
  bool stop_seen();
  // Playback: the next recorded event of this pass; false once the pass has none left, or once the
  // playback is to stop (looked for often enough that it stops within a fraction of a second).
  bool next_event(SDL_Event& event);
  // Recording: an event the loop is about to handle.
  void handled(const SDL_Event& event);
  // Playback: sets the clock of play for this pass's frame (waiting first, when paced); false when
  // the recording has no frame left.
  bool begin_frame();
  // Each frame: the tick, the held keys and the pad's right stick the loop measured. Playback
  // replaces them by the recorded ones, recording writes them down with the frame's clock.
  void frame(Uint32 clock, Uint32& tick_ms, unsigned& held, Stick& look);
  // After the loop: prints the state line (and a timed playback's speed); the status to end with: 0,
  // 1 for a playback that ended differently from its recording or a recording not written, cut_status
  // for a playback of a cut run played to its cut, stopped_status for one stopped before its end.
  int end(const Game* game);
  static constexpr int cut_status = 2;
  static constexpr int stopped_status = 3;

 private:
  // Where a recording cut short is kept, for the line that says it stops.
  std::string kept_where() const;
  Mode mode_ = OFF;
  std::string path_;
  Demo demo_;
  Ownlevel own_;
  Demowriter writer_;
  std::size_t pass_ = 0;     // the pass being played
  std::uint32_t event_ = 0;  // events of it already given
  std::size_t frames_ = 0;
  bool stopped_ = false;
  // Recording: a write failed and was said; the rest of the run goes unrecorded.
  bool write_failed_ = false;
  // When the real events were last read for a stop.
  Uint32 stop_looked_ = 0;
  Uint32 first_wall_ = 0;
  bool steering_ = false;
  unsigned steered_ = 0;
};

}  // namespace drennik
