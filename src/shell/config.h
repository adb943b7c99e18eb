// config.h: the few settings that change while the game runs.
#pragma once

namespace drennik {

struct Config {
  // -1 while the vertical mouse direction is reversed, +1 otherwise.
  static int mouse_reverse();
  static void toggle_mouse_reverse();
  // The window size that was asked for, not the surface SDL returned.
  static void resolution(unsigned w, unsigned h);
  static unsigned dx();
  static unsigned dy();
  static unsigned cx();
  static unsigned cy();
  static unsigned tx();
  static unsigned ty();
  static bool record();
  static void toggle_record();
};

}  // namespace drennik
