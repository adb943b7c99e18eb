// main_args.cpp: the way in: reads the command line, runs the game, thanks the player.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "shell/main.h"

namespace {

// Reads the leading decimal number of text into value; a text with no leading digit
// leaves value as it was. One stream serves every number of the command line.
void read_number(std::istringstream& stream, const char* text, std::uint32_t& value) {
  stream.clear();
  stream.str(text);
  std::uint32_t number = 0;
  if (stream >> number) value = number;
}

void usage(const char* program) {
  std::cerr << "Usage: " << program
            << " [ -width xx ] [ -height xx ] [ -fullscreen ] [ -noaudio ] [ -dir datadir ]" << std::endl;
}

}  // namespace

namespace drennik {

int read_command_line(int argc, char** argv, Settings& settings) {
  std::uint32_t width = 800;
  std::uint32_t height = 600;
  settings = Settings();

  const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "";
  std::istringstream number;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    const bool last = i + 1 >= argc;
    if (arg == "-fullscreen") {
      settings.fullscreen = true;
    } else if (arg == "-noaudio") {
      settings.audio = false;
    } else if (arg == "-width" || arg == "-height" || arg == "-dir") {
      if (last) {
        std::cerr << "Argument missing for " << arg << " " << std::endl;
        return 1;
      }
      ++i;
      const char* value = argv[i] ? argv[i] : "";
      if (arg == "-width")
        read_number(number, value, width);
      else if (arg == "-height")
        read_number(number, value, height);
      else
        settings.dir = value;
    } else {
      usage(program);
      if (arg == "-help") return 0;
      std::cerr << "Unrecognized argument " << arg << std::endl;
      return 1;
    }
  }
  settings.width = static_cast<int>(width);
  settings.height = static_cast<int>(height);
  return -1;
}

}  // namespace drennik

int SDL_main(int argc, char** argv) {
  drennik::Settings settings;
  const int early = drennik::read_command_line(argc, argv, settings);
  if (early >= 0) return early;

  const int status =
      drennik::SDL_main(settings.width, settings.height, settings.fullscreen, settings.audio, settings.dir);
  if (status == 0)
    std::cout << std::endl
              << "   Thank you for playing "
              << "drennik"
              << "." << std::endl;
  return status;
}
