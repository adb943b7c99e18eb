// help.h: the help pages, the mouse-grab hint and the messages that end a level or the game.
#pragma once

#include <string>
#include <vector>

namespace drennik {

// Each one only draws, in the 2D overlay, in the plain font; its caller decides when.
struct Help {
  // Both help blocks, bottom left and bottom right; they follow the window size.
  static void gameplay();
  static void controls();
  // Their lines, top to bottom, as they are written.
  static std::vector<std::string> gameplay_lines();
  static std::vector<std::string> controls_lines();
  static void mouselock();
  static void mouselock_off();
  static void fin();
  static void end();
  // Its text kept in a list from its first call; centred on the window as it is at each call.
  static void gameover();
  static void title();
  static void paused();
};

}  // namespace drennik
