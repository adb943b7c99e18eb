// config.h: the run-time values: the few that change while the game runs, and those a recorded run
// names in its header.
#pragma once

namespace drennik {

struct Config {
  // The window the game opens when asked for no other size.
  static constexpr unsigned default_width = 800;
  static constexpr unsigned default_height = 600;
  // The largest window side anything may ask for: the command line, a recorded run's window and its
  // resizes. 0 stands for the display's own size.
  static constexpr unsigned largest_side = 16384;

  // -1 while the vertical mouse direction is reversed, +1 otherwise.
  static int mouse_reverse();
  static void toggle_mouse_reverse();
  static void set_mouse_reverse(bool reversed);
  // Degrees the view turns for 100 pixels of mouse motion.
  static double sensitivity();
  static void set_sensitivity(double degrees);
  // The player's kept settings asked for no sound: start-up turns it off once the device is open.
  static bool start_silent();
  static void set_start_silent(bool silent);
  // Far sparks dim with their distance (the settings file's depth_cue); off gives the flat look.
  static bool depth_cue();
  static void set_depth_cue(bool on);
  // The rules as the game was first built: the detector alone shows the walls, a touch stops the probe
  // dead and the level's clock runs from its first frame. Off (the default): the probe's near sensor,
  // sliding along walls and a clock that waits for the first move.
  static bool classic_rules();
  static void set_classic_rules(bool classic);
  // Whether this run writes any file: settings, best times, screenshots, level saves. A playback of a
  // recorded run turns it off before start-up: it writes nothing at all. The one way to ask whether a
  // run is a playback.
  static bool writes_files();
  static void set_writes_files(bool writes);
  // The window size that was asked for, not the surface SDL returned.
  static void resolution(unsigned w, unsigned h);
  static unsigned dx();
  static unsigned dy();
  static unsigned cx();
  static unsigned cy();
  static unsigned tx();
  static unsigned ty();
  // F11's capture: every frame shown is saved as a numbered picture while it is on.
  static bool capturing();
  static void toggle_capture();
};

}  // namespace drennik
