// main_web.cpp: the page's entry: start-up as on the desktop, then one pass of the loop per browser frame.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/demo/demo_run.h"
#include "app/level_choice.h"
#include "app/main.h"
#include "app/main_loop.h"
#include "game/game.h"
#include "present/help.h"
#include "present/level_title.h"
#include "present/particles.h"
#include "web/gl_layer.h"

namespace {

// Alive for as long as the page: the browser calls the pass long after main has returned.
drennik::Demorun* demo = nullptr;
drennik::Mainloop* loop = nullptr;

// The run's end as the page sees it: the status handed to its onGameEnd (the test pilot waits on it).
void end(int status) {
  drennik::farewell(status);
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd($0);
      },
      status);
}

void pass(void*) {
  if (loop->pass()) return;
  emscripten_cancel_main_loop();
  end(loop->end());
}

// The texts that name keys, for the page (and its test pilot) to read: the help's lines of keys as
// Module.controlsHelp, the sandbox's note as Module.sandboxNote.
void tell_page_the_keys() {
  std::string lines;
  for (const std::string& line : drennik::Help::controls_lines()) lines += line + "\n";
  EM_ASM({ Module.controlsHelp = UTF8ToString($0).split("\n").slice(0, -1); }, lines.c_str());
  const std::string note = drennik::Leveltitle::note(0);
  EM_ASM({ Module.sandboxNote = UTF8ToString($0); }, note.c_str());
}

// The level the page's address asks for (#level=3), as Module.startLevel; true when it asks for none
// or for one the game has, false with the reason said.
bool level_from_page(drennik::Options& options) {
  // A level's number is a few digits: a longer text is refused whole or cut, either way refused.
  char text[64] = {};
  const int asked = EM_ASM_INT(
      {
        // Loosely equal to null: not given at all.
        if (Module.startLevel == null) return 0;
        stringToUTF8(String(Module.startLevel), $0, $1);
        return 1;
      },
      text, sizeof text);
  if (asked == 0) return true;
  std::string why;
  if (drennik::choose_level(text, options.level, why)) return true;
  std::cerr << why << std::endl;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The browser's C library starts with a mask of 0777, under which every file the game keeps would
  // be unreadable, to itself too, after the next reload: the desktop's usual mask instead.
  umask(022);
  drennik::Particles::cull_by_depth_from(web::depth_cull_from);
  tell_page_the_keys();
  static drennik::Options options;
  int status = drennik::prepare(argc, argv, options);
  if (status < 0 && !level_from_page(options)) status = 1;
  if (status < 0) {
    demo = new drennik::Demorun();
    int first_level = 1;
    status = drennik::start_up(options, *demo, first_level);
    if (status < 0) {
      loop = new drennik::Mainloop(drennik::first_game(options, *demo, first_level));
      if (demo->mode() != drennik::Demorun::OFF) loop->set_demo(demo);
      // A timed run draws as fast as the browser lets it; any other run at the display's rate.
      const bool timed = demo->mode() == drennik::Demorun::TIME;
      emscripten_set_main_loop_arg(pass, nullptr, 0, 0);
      if (timed) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
      return 0;
    }
  }
  end(status);
  return status;
}
