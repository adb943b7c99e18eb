// settings_file.cpp: the settings file's lines, read forgivingly and written plainly.
#include "app/settings_file.h"

#include <cstdint>
#include <sstream>

#include "base/config.h"
#include "base/keyvalue.h"
#include "base/tweak.h"
#include "base/userfiles.h"

namespace drennik {

namespace {

constexpr int sensitivity_places = 3;
constexpr std::uint64_t largest_sensitivity = 1000000;  // 1000 degrees per 100 pixels, in thousandths
// A damaged line is quoted only this far: it may be a whole binary file.
constexpr size_t quoted_length = 60;
// A settings file is a few lines; a larger one is not ours and is read as missing.
constexpr size_t largest_file = 64 * 1024;

// The settings as the file holds them, changed by this run: r and v write one setting each.
Settingsfile kept;

bool switch_value(const std::string& text, bool& value) {
  if (text == "on" || text == "yes" || text == "true" || text == "1") {
    value = true;
    return true;
  }
  if (text == "off" || text == "no" || text == "false" || text == "0") {
    value = false;
    return true;
  }
  return false;
}

const char* switch_text(bool value) { return value ? "on" : "off"; }

// One line read into settings; false when it says nothing the game knows.
bool read_line(const std::string& line, Settingsfile& settings) {
  std::string key;
  std::string value;
  if (!Keyvalue::split(line, key, value)) return false;
  if (key == "invert_mouse") return switch_value(value, settings.invert_mouse);
  if (key == "sound") return switch_value(value, settings.sound);
  if (key == "sensitivity") return Settingsfile::read_sensitivity(value, settings.sensitivity);
  if (key == "depth_cue") return switch_value(value, settings.depth_cue);
  return false;
}

}  // namespace

bool Settingsfile::read_sensitivity(const std::string& text, double& sensitivity) {
  std::uint64_t units = 0;
  if (!Keyvalue::decimal(text, sensitivity_places, units) || units == 0 || units > largest_sensitivity)
    return false;
  sensitivity = static_cast<double>(units) / 1000.0;
  return true;
}

Settingsfile Settingsfile::parse(const std::string& bytes, const std::string& name, std::ostream& errors) {
  Settingsfile settings;
  std::istringstream in(bytes);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (Keyvalue::blank(line) || read_line(line, settings)) continue;
    std::string quoted = line.substr(0, quoted_length);
    for (char& c : quoted)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    errors << "drennik: " << name << ":" << number << ": line skipped: " << quoted << std::endl;
  }
  return settings;
}

std::string Settingsfile::bytes() const {
  std::uint64_t units = static_cast<std::uint64_t>(sensitivity * 1000.0 + 0.5);
  return std::string(
             "# drennik settings: on or off; sensitivity in degrees per 100 pixels of mouse motion\n") +
         "invert_mouse = " + switch_text(invert_mouse) + "\n" + "sound = " + switch_text(sound) + "\n" +
         "sensitivity = " + Keyvalue::format(units, sensitivity_places) + "\n" +
         (depth_cue ? "" : "depth_cue = off\n");
}

Settingsfile Settingsfile::load(std::ostream& errors) {
  const std::string path = Userfiles::config("settings");
  std::string bytes;
  if (!Userfiles::read(path, bytes, largest_file)) return Settingsfile();
  return parse(bytes, path, errors);
}

bool Settingsfile::save(std::ostream& errors) const {
  static bool told = false;
  const std::string path = Userfiles::config("settings");
  std::string why;
  if (Userfiles::write(path, bytes(), why)) return true;
  if (!told)
    errors << "drennik: cannot write " << path << " (" << why << "), settings are not kept" << std::endl;
  told = true;
  return false;
}

void Settingsfile::start(double sensitivity, std::ostream& errors) {
  if (Tweak::editmode_i() == 0) kept = load(errors);
  if (sensitivity > 0 && sensitivity != kept.sensitivity) {
    kept.sensitivity = sensitivity;
    if (Tweak::editmode_i() == 0 && Config::keeps_records()) kept.save(errors);
  }
  Config::set_mouse_reverse(kept.invert_mouse);
  Config::set_sensitivity(kept.sensitivity);
  Config::set_start_silent(!kept.sound);
  Config::set_depth_cue(kept.depth_cue);
}

void Settingsfile::keep_mouse_reverse(bool reversed, std::ostream& errors) {
  kept.invert_mouse = reversed;
  if (Tweak::editmode_i() == 0 && Config::keeps_records()) kept.save(errors);
}

void Settingsfile::keep_sound(bool on, std::ostream& errors) {
  kept.sound = on;
  if (Tweak::editmode_i() == 0 && Config::keeps_records()) kept.save(errors);
}

}  // namespace drennik
