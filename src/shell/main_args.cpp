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

int SDL_main(int argc, char** argv) {
  std::uint32_t width = 800;
  std::uint32_t height = 600;
  bool fullscreen = false;
  bool audio = true;
  std::string dir;

  const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "";
  std::istringstream number;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool last = i + 1 >= argc;
    if (arg == "-fullscreen") {
      fullscreen = true;
    } else if (arg == "-noaudio") {
      audio = false;
    } else if (arg == "-width" || arg == "-height" || arg == "-dir") {
      if (last) {
        std::cerr << "Argument missing for " << arg << " " << std::endl;
        return 1;
      }
      ++i;
      if (arg == "-width")
        read_number(number, argv[i], width);
      else if (arg == "-height")
        read_number(number, argv[i], height);
      else
        dir = argv[i];
    } else {
      usage(program);
      if (arg == "-help") return 0;
      std::cerr << "Unrecognized argument " << arg << std::endl;
      return 1;
    }
  }

  const int status =
      drennik::SDL_main(static_cast<int>(width), static_cast<int>(height), fullscreen, audio, dir);
  if (status == 0)
    std::cout << std::endl
              << "   Thank you for playing "
              << "drennik"
              << "." << std::endl;
  return status;
}
