// settings_file.h: what the player chose and wants again next time: inverted mouse, sound, sensitivity.
#pragma once

#include <ostream>
#include <string>

#include "base/sensitivity.h"

namespace drennik {

struct Settingsfile {
  bool invert_mouse = false;
  bool sound = true;
  // Degrees the view turns for 100 pixels of mouse motion.
  double sensitivity = Sensitivity::default_degrees;
  // Far sparks dimmed; written only when off, the one way a player sets it.
  bool depth_cue = true;
  // "rules = classic": the game as first built; written only by the player, like depth_cue.
  bool classic_rules = false;

  // The settings a file's bytes hold; every line it cannot use costs one line on errors, naming
  // where as "name:line". Missing keys keep their defaults.
  static Settingsfile parse(const std::string& bytes, const std::string& name, std::ostream& errors);
  // The bytes of a file that parses back to these settings.
  std::string bytes() const;
  // The value of one key as the file writes it ("on", "12.5"); empty for a key the game does not know.
  std::string text(const std::string& key) const;
  // A sensitivity as the command line or the file gives it: a positive number of at most three
  // decimals, up to 1000. False for anything else.
  static bool read_sensitivity(const std::string& text, double& sensitivity);

  // The game's settings file ($XDG_CONFIG_HOME/drennik/settings): read, or the defaults when it is
  // missing. One that is there but cannot be read (too large, unreadable, not a file) costs a line
  // and is never written over in this run.
  static Settingsfile load(std::ostream& errors);
  // Writes this run's value of key into the file as it is now: that key's line changes and every
  // other line (comments, keys of other versions, damage) stays, in its place; a missing file is
  // written whole. Written as saves are; one line on errors the first time it fails in a run.
  bool save(const std::string& key, std::ostream& errors) const;

  // Start of a run: the file read and handed to the mouse and the sound. A sensitivity from the
  // command line (above 0) wins over the file's and is kept in it. The editor reads no file.
  static void start(double sensitivity, std::ostream& errors);
  // The player pressed r or v: that one setting is written, the others stay as the file had them.
  static void keep_mouse_reverse(bool reversed, std::ostream& errors);
  static void keep_sound(bool on, std::ostream& errors);
};

}  // namespace drennik
