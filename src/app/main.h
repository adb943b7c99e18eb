// main.h: the program's entry, its command line and its start-up (the main loop is main_loop.h).
#pragma once

#include <memory>
#include <string>

#include "base/config.h"
#include "base/version.h"
#include "world/own_level.h"

struct SDL_Surface;

// Reads the command line and runs the game; the result is the process status.
int SDL_main(int argc, char** argv);

namespace drennik {

class Demorun;
class Game;

// What the command line asks for.
struct Options {
  enum Demo { NO_DEMO, RECORD, PLAYDEMO, TIMEDEMO };

  int width = static_cast<int>(Config::default_width);
  int height = static_cast<int>(Config::default_height);
  bool fullscreen = false;
  bool audio = true;
  std::string dir;
  // Degrees per 100 pixels of mouse motion; 0 when the command line gives none.
  double sensitivity = 0;
  // -classic: this run plays by the rules as first built, whatever the settings say.
  bool classic = false;
  // -record, -playdemo or -timedemo, and the file named after it.
  Demo demo = NO_DEMO;
  std::string demo_file;
  // A level file of one's own to play, named without an option before it; empty for the game's levels.
  std::string level_file;
  // That file as read before any window opens (prepare).
  Ownlevel own;
  // Not on the command line: the level a run starts on and its random seed (-1: from the clock), for
  // the demo pilot. A playback takes both from its file.
  int level = 1;
  long long seed = -1;
};

// Reads the command line into options. Returns -1 when the game should start, otherwise the
// status to end with at once (0 after "-help", 1 for a bad command line); messages go to stderr.
int read_command_line(int argc, char** argv, Options& options);
// The command line read and the player's settings loaded: -1 to go on, else the status to end with.
int prepare(int argc, char** argv, Options& options);
// The last line of a run that ended with status.
void farewell(int status);

// The video surface SDL_SetVideoMode returned last; null after a failed mode change.
extern SDL_Surface* screen;

// Start-up, then the main loop; 0 when the player quit, 1 when no window could be opened, a demo
// could not be read or a played-back demo ended differently from its recording.
int SDL_main(const Options& options);
int SDL_main(int width, int height, bool fullscreen, bool audio, std::string dir);
// Everything before the main loop, up to the seeded random numbers: -1 when the loop is to run with a
// first game on first_level, otherwise the status to end with. demo is made ready as the options ask.
int start_up(const Options& options, Demorun& demo, int& first_level);
// The game a run begins with: a level of one's own (the one a played-back run holds, or the command
// line's), otherwise first_level.
std::unique_ptr<Game> first_game(const Options& options, const Demorun& demo, int first_level);
// Draws every text the game knows before play once where nothing shows, so that each line's texture is
// made at start-up and not in the first frame that shows it.
void make_text_lines();
// Opens or changes the window and sets the projection for it; false (and screen null) on failure.
// A width or height of 0 stands for the display's, as display_size last recorded it.
bool setmode(int w, int h, bool fullscreen);
// The projection for a window of w by h pixels: 75 degrees of vertical view, the window's aspect, a
// near plane whose corners stay inside the probe's box, far 250. Leaves the projection matrix current.
void perspective(int w, int h);
// Records the display's size for setmode's sizes of 0 (SDL_main reads it before the first mode).
void display_size(int w, int h);
// Whether setmode from now on asks SDL for buffer swaps that wait for the display's refresh (off until
// asked: the benchmarks and the tests draw unpaced).
void pace_by_display(bool paced);
// Draws one line of text and shows it; on a machine too slow for that, asks the player, or where asks
// is false (a playback) says so on one line and goes on. False to quit.
bool testspeed(bool asks = true);
// The slow-system screen, until the player answers: false for Escape or a closed window.
bool slow_screen();
// The data directory: dir when it holds every level file; with dir empty, the first of data/, the
// installed data folder and the usual install folders that does, then the working directory. ""
// when none does.
std::string resource_path(std::string dir);
// The fixed lights and the clear colour of the open space.
void light();

}  // namespace drennik
