// args_fuzz.cpp: any argument list: the command line ends with the right status and message, or starts the
// game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main.h"
#include "base/userfiles.h"

namespace {

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string usage_tail =
    " [ -width xx ] [ -height xx ] [ -fullscreen ] [ -noaudio ] [ -dir datadir ] [ -sensitivity n ]"
    " [ -classic ] [ -record file | -playdemo file | -timedemo file ] [ levelfile ]\n";

// What "-help" says after the usage line.
std::string help_tail() {
  const auto place = [](const std::string& path) {
    return path.empty() ? std::string("not kept (no home folder)") : path;
  };
  return "  -sensitivity n  degrees the view turns for 100 pixels of mouse motion, over 0 up to 1000 "
         "(default 20)\n"
         "  -classic        play by the rules as first built: the detector alone, a touch stops the probe, "
         "the clock runs from the first frame (the settings' \"rules = classic\")\n"
         "  -record file    play, and write the run to file\n"
         "  -playdemo file  play the run in file back in the window; status 1 when it ends differently, 2 "
         "when the file was cut off (played to its cut), 3 when stopped before its end\n"
         "  -timedemo file  play it back as fast as frames are drawn, then print the speed\n"
         "  levelfile       play that one level: a level source (.lvl) or a level file as the editor's F2 "
         "writes it\n"
         "Settings kept between runs ('r', 'v', -sensitivity): " +
         place(drennik::Userfiles::config("settings")) +
         "\nBest time of each cleared level: " + place(drennik::Userfiles::data("times")) + "\n";
}

}  // namespace

// The bytes are split at NUL into the arguments after the program name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"drennik"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::ostringstream errors;
  std::streambuf* previous = std::cerr.rdbuf(errors.rdbuf());
  drennik::Options options;
  const int status = drennik::read_command_line(static_cast<int>(words.size()), argv.data(), options);
  std::cerr.rdbuf(previous);
  const std::string text = errors.str();

  bool help = false;
  for (std::size_t i = 1; i < words.size(); ++i) help = help || words[i] == "-help";

  switch (status) {
    case -1:  // the game starts, and nothing was said ("-help" may have been read as a value)
      if (!text.empty()) std::abort();
      break;
    case 0:  // "-help": the usage line, once
      if (!help || text != "Usage: drennik" + usage_tail + help_tail()) std::abort();
      break;
    case 1: {
      // A value is missing after the last argument, an argument is not known, a size is out of
      // range or not a whole number, a sensitivity is no number the game takes, a second recorded
      // run or a second level file is asked for, or a level file beside a playback: exactly one of these.
      const bool missing = text.rfind("Argument missing for -", 0) == 0;
      const std::string usage = "Usage: drennik" + usage_tail;
      const bool unknown = text.rfind(usage + "Unrecognized argument ", 0) == 0;
      const bool size = text.rfind(usage + "Size out of range for -", 0) == 0;
      const bool sensitivity = text.rfind(usage + "Bad value for -sensitivity: ", 0) == 0;
      const bool side = text.rfind(usage + "Bad value for -width: ", 0) == 0 ||
                        text.rfind(usage + "Bad value for -height: ", 0) == 0;
      const bool two_demos = text == "Only one of -record, -playdemo and -timedemo\n";
      const bool two_levels = text.rfind("Only one level file: ", 0) == 0;
      const bool level_and_playback =
          text ==
          "A recorded run plays the level it was recorded on: no level file with -playdemo or -timedemo\n";
      if (missing + unknown + size + sensitivity + side + two_demos + two_levels + level_and_playback != 1)
        std::abort();
      if (missing && text != "Argument missing for " + words.back() + " \n") std::abort();
      if (missing && words.back() != "-width" && words.back() != "-height" && words.back() != "-dir" &&
          words.back() != "-sensitivity" && words.back() != "-record" && words.back() != "-playdemo" &&
          words.back() != "-timedemo")
        std::abort();
      if (sensitivity && !ends_with(text, " (degrees per 100 pixels, over 0 up to 1000)\n")) std::abort();
      if (side && !ends_with(text, " (a whole number of pixels, 0 for the display's size)\n")) std::abort();
      if (!ends_with(text, "\n")) std::abort();
      break;
    }
    default:
      std::abort();
  }
  return 0;
}
