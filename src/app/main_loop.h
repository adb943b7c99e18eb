// main_loop.h: the frame loop that owns the level being played and answers the global keys.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/pause.h"
#include "game/gamepad.h"

namespace drennik {

class Demorun;
class Game;
struct Ownlevel;

class Mainloop {
 public:
  explicit Mainloop(std::unique_ptr<Game> first);
  ~Mainloop();

  // Passes until the player quits, waiting for events instead while the game is paused; the main
  // routine's status: 0, or what a recorded run's end says.
  int run();
  // The status once the passes are over: 0, or what a recorded run's end says.
  int end();
  // A run recorded or played back through demo (not owned; null for none).
  void set_demo(Demorun* demo) { demo_ = demo; }
  // One pass, one way: take_events(), update(), draw(). False once the loop is to end.
  bool pass();
  // Drains the event queue (or a playback's events of this pass); false when one ends the loop.
  bool take_events();
  // One event: the pad's sticks kept, then the pause, the game and the global keys. False when it ends
  // the loop.
  bool handle(const SDL_Event& event);
  // Everything that changes in a pass: the clock of play, the level's tick (its particles age there),
  // its start and its cleared time, the help's time, due sounds, the next level. False when the game
  // asked to quit.
  bool update();
  // The frame of what update() left, drawn and shown; the game reads nothing it does (only the
  // pictures F10 and F11 ask for are taken here).
  void draw();

  Game* game() const { return game_.get(); }
  // Milliseconds of the clock of play for which the help is still shown.
  Uint32 help_ms_left() const { return help_ms_left_; }
  unsigned unhandled_keys() const { return unhandled_keys_; }
  unsigned capture_frame() const { return capture_frame_; }
  bool paused() const { return pause_.on(); }

 private:
  // The next real event to handle; false once the queue is empty.
  bool next_event(SDL_Event& event);
  // Paused in a game played live: passes wait for events.
  bool idle() const;
  // Whether an event (or a signal to end) comes within ms; it stays in the queue.
  bool event_within(Uint32 ms);
  void key(SDLKey symbol);
  // H and F1, and the pad's help button: the help shown goes, otherwise it comes.
  void toggle_help();
  // The game a new start begins with: the first level, or the level of one's own the run plays.
  std::unique_ptr<Game> first_game() const;
  // The editor's F5: the level it holds, as it is now, played by the rules until that play ends.
  void play_edited();
  // The play has ended: the editor has its level back as it left it.
  void back_to_editor();
  void new_game();
  // A new level is current: its start and its time are still to come.
  void forget_level();
  // The level's number and name over its first seconds of play.
  void title(const Game& shown) const;
  // A cleared level's time kept among the best, once, in the pass that cleared it.
  void keep_cleared_time();
  // That time on the level-cleared screen.
  void cleared_time(const Game& shown) const;
  void show();

  std::unique_ptr<Game> game_;
  // The level of one's own this run plays (the first game's), or null for the game's levels.
  const Ownlevel* own_ = nullptr;
  // While the editor's level is played: the editor's game, waiting, and the level as it was.
  std::unique_ptr<Game> edited_;
  std::unique_ptr<Ownlevel> played_;
  // A level that ended in this pass's update: this pass's frame still shows it.
  std::unique_ptr<Game> ended_;
  // The game was made in this pass's update (after a lost level): the frame shows nothing.
  bool fresh_ = false;
  // The level a lost one is followed by.
  int restart_level_ = 1;
  Demorun* demo_ = nullptr;
  Uint32 last_tick_ = 0;
  unsigned unhandled_keys_ = 0;
  Uint32 help_ms_left_;
  // The clock of play at the previous frame: the help's time runs out by it.
  Uint32 last_frame_;
  unsigned capture_frame_ = 0;
  // A frame of this capture could not be written, and that was said.
  bool capture_told_ = false;
  // F10 was pressed in this pass: the frame is saved before it is shown.
  bool screenshot_due_ = false;
  Pause pause_;
  // The pad's sticks, kept from their events in every state, paused too, so that none stays pushed.
  Gamepad pad_;
  // The level's elapsed time at its first frame: its title and its time count from there, not from
  // the first tick, which on the first level brings all of start-up.
  static constexpr unsigned no_start_yet = ~0u;
  unsigned level_start_ = no_start_yet;
  // What the level-cleared screen says of the time; empty until the level is cleared.
  std::string cleared_text_;
};

}  // namespace drennik
