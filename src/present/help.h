// help.h: the help pages, the mouse-grab hint and the messages that end a level or the game.
#pragma once

#include <string>
#include <vector>

namespace drennik {

// What ran out when a level was lost; the game-over screen says which.
enum E_Loss { LOSS_TIME, LOSS_HEALTH };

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
  // "Game over", what ran out, "Click to continue": each text kept in a list from its first call,
  // centred on the window as it is at each call.
  static void gameover(E_Loss why);
  static void title();
  static void paused();
};

}  // namespace drennik
