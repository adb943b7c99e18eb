// main_args.cpp: the way in: reads the command line, runs the game, thanks the player.
#include <cstdint>
#include <iostream>
#include <string>

#include "app/best_times.h"
#include "app/main.h"
#include "app/settings_file.h"
#include "base/config.h"
#include "base/descriptors.h"
#include "base/tweak.h"
#include "base/userfiles.h"
#include "game/probe.h"

namespace {

// Control passes down a chain of early exits: the entry calls prepare, which has read_command_line
// fill an Options and then starts the settings, and only a result of -1 lets the game begin. 0 or
// more is a final exit status, so -help ends with 0 and a bad argument with 1. The Options object
// carries what was read from step to step. Playback must be known before the settings start, which
// is why parsing comes first.
enum class Side { good, not_a_number, too_large };

// Reads a window side: whole decimal digits and nothing else (no sign, no blank, no unit), at most
// the largest side. Anything else leaves value as it was.
Side read_side(const char* text, std::uint32_t& value) {
  // Without this an empty value would skip the loop and pass as 0, which is a valid size.
  if (*text == '\0') return Side::not_a_number;
  std::uint32_t number = 0;
  bool too_large = false;
  for (const char* c = text; *c != '\0'; ++c) {
    // "640" builds up as 6, 64, 640, while "64x" ends here at the x.
    if (*c < '0' || *c > '9') return Side::not_a_number;
    // Past the largest side the digits are still looked at, but no longer counted.
    if (number <= drennik::Config::largest_side) number = number * 10 + static_cast<std::uint32_t>(*c - '0');
    // Counting stops at the first number past the limit, so a very long row of digits cannot wrap
    // round to a small, acceptable size.
    too_large = too_large || number > drennik::Config::largest_side;
  }
  // Judged after the whole text, so a huge number with a letter at its end is reported as not a
  // number.
  if (too_large) return Side::too_large;
  value = number;
  return Side::good;
}

void usage(const char* program) {
  std::cerr
      << "Usage: " << program
      << " [ -width xx ] [ -height xx ] [ -fullscreen ] [ -noaudio ] [ -dir datadir ] [ -sensitivity n ]"
         " [ -classic ] [ -record file | -playdemo file | -timedemo file ] [ levelfile ]"
      << std::endl;
}

// What -help adds to the usage line: the options whose values need a word, and the files the game
// keeps for the player (the editor keeps none).
void help() {
  std::cerr << "  -sensitivity n  degrees the view turns for 100 pixels of mouse motion, over 0 up to 1000"
               " (default 20)"
            << std::endl
            << "  -classic        play by the rules as first built: the detector alone, a touch stops the"
               " probe, the clock runs from the first frame (the settings' \"rules = classic\")"
            << std::endl
            << "  -record file    play, and write the run to file" << std::endl
            << "  -playdemo file  play the run in file back in the window; status 1 when it ends"
               " differently, 2 when the file was cut off (played to its cut), 3 when stopped before its end"
            << std::endl
            << "  -timedemo file  play it back as fast as frames are drawn, then print the speed" << std::endl
            << "  levelfile       play that one level: a level source (.lvl) or a level file as the"
               " editor's F2 writes it"
            << std::endl;
  if (Tweak::editmode_i() != 0) return;
  const auto place = [](const std::string& path) {
    return path.empty() ? std::string("not kept (no home folder)") : path;
  };
  std::cerr << "Settings kept between runs ('r', 'v', -sensitivity): "
            << place(drennik::Userfiles::config("settings")) << std::endl
            << "Best time of each cleared level: " << place(drennik::Userfiles::data("times")) << std::endl;
}

}  // namespace

namespace drennik {

int read_command_line(int argc, char** argv, Options& options) {
  std::uint32_t width = drennik::Config::default_width;
  std::uint32_t height = drennik::Config::default_height;
  options = Options();

  const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    const bool last = i + 1 >= argc;
    if (arg == "-fullscreen") {
      options.fullscreen = true;
    } else if (arg == "-noaudio") {
      options.audio = false;
    } else if (arg == "-classic") {
      options.classic = true;
    } else if (arg == "-width" || arg == "-height" || arg == "-dir" || arg == "-sensitivity" ||
               arg == "-record" || arg == "-playdemo" || arg == "-timedemo") {
      if (last) {
        std::cerr << "Argument missing for " << arg << " " << std::endl;
        return 1;
      }
      ++i;
      const char* value = argv[i] ? argv[i] : "";
      if (arg == "-dir") {
        options.dir = value;
      } else if (arg == "-sensitivity") {
        if (!Settingsfile::read_sensitivity(value, options.sensitivity)) {
          usage(program);
          std::cerr << "Bad value for -sensitivity: " << value
                    << " (degrees per 100 pixels, over 0 up to 1000)" << std::endl;
          return 1;
        }
      } else if (arg == "-width" || arg == "-height") {
        const Side side = read_side(value, arg == "-width" ? width : height);
        if (side != Side::good) usage(program);
        if (side == Side::too_large)
          std::cerr << "Size out of range for " << arg << " " << value << std::endl;
        if (side == Side::not_a_number)
          std::cerr << "Bad value for " << arg << ": " << value
                    << " (a whole number of pixels, 0 for the display's size)" << std::endl;
        if (side != Side::good) return 1;
      } else if (options.demo != Options::NO_DEMO) {
        std::cerr << "Only one of -record, -playdemo and -timedemo" << std::endl;
        return 1;
      } else {
        options.demo = arg == "-record"     ? Options::RECORD
                       : arg == "-playdemo" ? Options::PLAYDEMO
                                            : Options::TIMEDEMO;
        options.demo_file = value;
      }
    } else if (!arg.empty() && arg[0] != '-') {
      if (!options.level_file.empty()) {
        std::cerr << "Only one level file: " << options.level_file << " and " << arg << std::endl;
        return 1;
      }
      options.level_file = arg;
    } else {
      usage(program);
      if (arg == "-help") {
        help();
        return 0;
      }
      std::cerr << "Unrecognized argument " << arg << std::endl;
      return 1;
    }
  }
  if (!options.level_file.empty() &&
      (options.demo == Options::PLAYDEMO || options.demo == Options::TIMEDEMO)) {
    std::cerr << "A recorded run plays the level it was recorded on: no level file with -playdemo or"
                 " -timedemo"
              << std::endl;
    return 1;
  }
  options.width = static_cast<int>(width);
  options.height = static_cast<int>(height);
  return -1;
}

int prepare(int argc, char** argv, Options& options) {
  const int early = read_command_line(argc, argv, options);
  if (early >= 0) return early;
  // A level of one's own is read whole before any window opens, and refused with its reason.
  std::string why;
  if (!options.level_file.empty() && !options.own.read(options.level_file, probe_margin, why)) {
    std::cerr << "Level " << options.level_file << ": " << why << std::endl;
    return 1;
  }
  // A run played back changes nothing the player keeps.
  if (options.demo == Options::PLAYDEMO || options.demo == Options::TIMEDEMO) Config::set_writes_files(false);
  Settingsfile::start(options.sensitivity, std::cerr);
  if (options.classic) Config::set_classic_rules(true);
  return -1;
}

// A playback that ended differently or was cut off has a status other than 0 and gets no thanks.
void farewell(int status) {
  if (status == 0)
    std::cout << std::endl
              << "   Thank you for playing "
              << "drennik"
              << "." << std::endl;
}

}  // namespace drennik

int SDL_main(int argc, char** argv) {
  // Before anything opens a file: a closed standard error would otherwise become the display's
  // connection, and every line said on it a corruption of that. Should /dev/null fail, there is
  // nowhere to say so.
  drennik::Descriptors::open_standard();
  drennik::Options options;
  const int early = drennik::prepare(argc, argv, options);
  if (early >= 0) return early;
  const int status = drennik::SDL_main(options);
  drennik::Besttimes::finish(std::cerr);
  drennik::farewell(status);
  return status;
}
