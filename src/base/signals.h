// signals.h: how the game ends on a signal: a fatal one at once with its line, its status and its
// core file; a request to end (TERM, INT, HUP) the way a closed window ends it.
#pragma once

#include <string>

namespace drennik {

class Signals {
 public:
  // Installs the handlers. A fatal signal (SEGV, BUS, ILL, FPE, ABRT, QUIT) writes one line naming it,
  // then the note, then ends the process with that signal's default action, so the status and the core
  // file are the signal's own. TERM, INT and HUP only set stop_asked(). A write past the file size
  // limit fails (SIGXFSZ is ignored) and is said by whoever wrote, instead of killing the game; so
  // does a write with no reader left (SIGPIPE is ignored), such as to the display's socket once the X
  // server is gone, which Xlib then reports as the lost display.
  static void install();
  // The first of TERM, INT and HUP that came since install(); 0 while none has.
  static int stop_asked();
  // A line the fatal handler writes after its own (where a recording was left); "" for none.
  static void set_fatal_note(const std::string& line);
  // Writes that line to standard error, safely inside any handler: for other sudden ends (the display
  // lost) to say the same.
  static void write_fatal_note();
};

}  // namespace drennik
