// demo.h: a recorded run as the game reads it back: the header, the passes of the main loop (the
// events handled, then the frame's values) and the state line the run ended with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/sensitivity.h"
#include "math/c3_tpl.h"

namespace drennik {

// One SDL event, only the fields the game reads.
struct Demoevent {
  enum Kind : char {
    KEY_DOWN = 'K',     // sym, mod, unicode
    KEY_UP = 'k',       // sym, mod, unicode
    MOTION = 'm',       // button state, x, y, xrel, yrel
    BUTTON_DOWN = 'B',  // button, x, y
    BUTTON_UP = 'b',    // button, x, y
    RESIZE = 'r',       // w, h
    ACTIVE = 'a',       // gain, state
    EXPOSE = 'x',
    QUIT = 'q',
    PAD_DOWN = 'J',  // button
    PAD_UP = 'j',    // button
  };
  Kind kind = QUIT;
  std::int32_t value[5] = {0, 0, 0, 0, 0};
};

// One pass of the main loop: events[first, first + count) handled, then (when framed) one frame.
struct Demopass {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  // False only for a last pass the run ended in before its frame (a closed window).
  bool framed = false;
  std::uint32_t tick_ms = 0;  // what the level's tick was given
  std::uint32_t clock = 0;    // the clock of play's value for the frame
  std::uint32_t held = 0;     // the movement keys held, one bit each in the order the game reads them
  // The pad's right stick as the game read it (each axis -32768 to 32767, 0 within its dead zone).
  std::int32_t look_x = 0;
  std::int32_t look_y = 0;
};

struct Demo {
  static constexpr int format_version = 1;
  // The largest file a playback reads, and so the most a recording writes.
  static constexpr std::size_t largest_file = 64u << 20;

  std::string game_version;
  // The level the run starts on; 0 for a level of one's own, which the run then holds.
  int level = 1;
  std::uint32_t seed = 0;
  // The window it was recorded in; a playback may show it in any.
  int width = static_cast<int>(Config::default_width);
  int height = static_cast<int>(Config::default_height);
  bool invert = false;
  // Thousandths of a degree the view turns for 100 pixels of mouse motion.
  std::uint32_t sensitivity = Sensitivity::default_units;
  // Played by the rules as first built (Config::classic_rules); a file from before the rules could be
  // chosen says nothing of them and was.
  bool classic = false;
  // Whether the header has its rules line: every run written now has, one read from before has not.
  bool names_rules = true;
  // A level of one's own (level 0): its file's name, where the probe starts and its tree as a level
  // file's bytes, so that the run plays back the same anywhere, the file there or not.
  std::string own_name;
  C3_tpl<float> own_start{0, 0, 0};
  std::string own_tree;
  std::vector<Demoevent> events;
  std::vector<Demopass> passes;
  // The state line printed when the recording ended; empty for a cut run.
  std::string final_line;
  // The file ends without an end line (the run was killed): it holds the frames up to the last whole
  // one, and no events after it.
  bool cut = false;

  // The header lines as the writer puts them at the top of the file.
  std::string header_text() const;
  // Reads a whole demo file's bytes; false with a short reason (no file name) in error.
  bool parse(const std::string& bytes, std::string& error);
  // Reads the file at path, only a regular file of at most 64 MB; false with the reason in error.
  bool load(const std::string& path, std::string& error);
};

// One event's or one frame's line, ended by a newline, into out (at least demo_line_max bytes);
// the length written. They allocate nothing: the recorder calls them every frame.
constexpr std::size_t demo_line_max = 96;
std::size_t format_event(const Demoevent& event, char* out);
std::size_t format_frame(const Demopass& pass, char* out);

// The number of numbers each kind of event carries; -1 for a letter that is no kind.
int demoevent_fields(char kind);

}  // namespace drennik
