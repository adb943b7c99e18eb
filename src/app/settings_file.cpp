// settings_file.cpp: the settings file's lines, read forgivingly; a write changes one key's line.
#include "app/settings_file.h"

#include <cstdint>
#include <sstream>

#include "base/config.h"
#include "base/keyvalue.h"
#include "base/sensitivity.h"
#include "base/tweak.h"
#include "base/userfiles.h"

namespace drennik {

namespace {

// A settings file is a few lines; a larger one is not ours, and is left alone.
constexpr size_t largest_file = 64 * 1024;

// The settings as the file holds them, changed by this run: r and v write one setting each.
Settingsfile kept;
// The file found this run could not be read: it is never written over.
bool refused = false;
// A line on errors already said why settings are not kept this run.
bool told = false;

// The words of the file as a person may write them: "On" and "ON" are "on".
std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool switch_value(const std::string& written, bool& value) {
  const std::string text = lower(written);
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

// The keys of the file: a switch (on or off) names its member, the sensitivity and the rules none.
struct Field {
  const char* key;
  bool Settingsfile::*flag;
};
const Field fields[] = {
    {"invert_mouse", &Settingsfile::invert_mouse},
    {"sound", &Settingsfile::sound},
    {"sensitivity", nullptr},
    {"depth_cue", &Settingsfile::depth_cue},
    {"rules", nullptr},
};

// The rules are named, not switched: "classic" or "standard".
bool rules_value(const std::string& written, bool& classic) {
  const std::string text = lower(written);
  if (text != "classic" && text != "standard") return false;
  classic = text == "classic";
  return true;
}

const Field* field(const std::string& key) {
  for (const Field& f : fields)
    if (key == f.key) return &f;
  return nullptr;
}

// One line read into settings; false when it says nothing the game knows.
bool read_line(const std::string& line, Settingsfile& settings) {
  std::string key;
  std::string value;
  if (!Keyvalue::split(line, key, value)) return false;
  const Field* f = field(key);
  if (f == nullptr) return false;
  if (f->flag != nullptr) return switch_value(value, settings.*(f->flag));
  if (key == "rules") return rules_value(value, settings.classic_rules);
  return Settingsfile::read_sensitivity(value, settings.sensitivity);
}

// Without a home and without the XDG folder there is no place of the player's: a line says what is
// not kept, and no folder is made anywhere else.
void tell_homeless(std::ostream& errors) {
  const bool settings = Userfiles::config("settings").empty();
  const bool times = Userfiles::data("times").empty();
  if (settings && times) {
    errors
        << "drennik: neither HOME nor XDG_CONFIG_HOME and XDG_DATA_HOME name a folder, so settings and best "
           "times are not kept"
        << std::endl;
  } else if (settings || times) {
    errors << "drennik: neither HOME nor " << (settings ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME")
           << " names a folder, so " << (settings ? "settings are" : "best times are") << " not kept"
           << std::endl;
  }
}

// The one line of the file that says why no setting is kept this run.
void tell(std::ostream& errors, const std::string& line) {
  if (!told) errors << "drennik: " << line << std::endl;
  told = true;
}

}  // namespace

bool Settingsfile::read_sensitivity(const std::string& text, double& sensitivity) {
  std::uint64_t units = 0;
  if (!Keyvalue::decimal(text, Sensitivity::places, units) || !Sensitivity::in_range(units)) return false;
  sensitivity = Sensitivity::degrees(units);
  return true;
}

Settingsfile Settingsfile::parse(const std::string& bytes, const std::string& name, std::ostream& errors) {
  Settingsfile settings;
  std::istringstream in(bytes);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!Keyvalue::blank(line) && !read_line(line, settings)) Keyvalue::skipped(errors, name, number, line);
  }
  return settings;
}

std::string Settingsfile::bytes() const {
  return std::string(
             "# drennik settings: on or off; sensitivity in degrees per 100 pixels of mouse motion\n") +
         "invert_mouse = " + switch_text(invert_mouse) + "\n" + "sound = " + switch_text(sound) + "\n" +
         "sensitivity = " + Keyvalue::format(Sensitivity::units(sensitivity), Sensitivity::places) + "\n" +
         (depth_cue ? "" : "depth_cue = off\n") + (classic_rules ? "rules = classic\n" : "");
}

std::string Settingsfile::text(const std::string& key) const {
  const Field* f = field(key);
  if (f == nullptr) return "";
  if (f->flag != nullptr) return switch_text(this->*(f->flag));
  if (key == "rules") return classic_rules ? "classic" : "standard";
  return Keyvalue::format(Sensitivity::units(sensitivity), Sensitivity::places);
}

Settingsfile Settingsfile::load(std::ostream& errors) {
  refused = false;
  told = false;
  const std::string path = Userfiles::config("settings");
  std::string bytes;
  std::string why;
  if (path.empty()) return Settingsfile();
  switch (Userfiles::read(path, bytes, largest_file, why)) {
    case Userfiles::file:
      return parse(bytes, path, errors);
    case Userfiles::refused:
      refused = true;
      tell(errors, path + " is left as it is (" + why + "), settings are not kept");
      return Settingsfile();
    case Userfiles::none:
      break;
  }
  return Settingsfile();
}

bool Settingsfile::save(const std::string& key, std::ostream& errors) const {
  const std::string path = Userfiles::config("settings");
  if (path.empty() || refused) return false;
  // Read again: the player (or another game) may have changed the other lines since the start.
  std::string bytes;
  std::string why;
  const Userfiles::Found found = Userfiles::read(path, bytes, largest_file, why);
  if (found == Userfiles::refused) {
    refused = true;
    tell(errors, path + " is left as it is (" + why + "), settings are not kept");
    return false;
  }
  const std::string written =
      found == Userfiles::file ? Keyvalue::rewrite(bytes, key, text(key)) : this->bytes();
  if (Userfiles::write(path, written, why)) return true;
  tell(errors, "cannot write " + path + " (" + why + "), settings are not kept");
  return false;
}

void Settingsfile::start(double sensitivity, std::ostream& errors) {
  if (Tweak::editmode_i() == 0 && Config::writes_files()) tell_homeless(errors);
  if (Tweak::editmode_i() == 0) kept = load(errors);
  if (sensitivity > 0 && sensitivity != kept.sensitivity) {
    kept.sensitivity = sensitivity;
    if (Tweak::editmode_i() == 0 && Config::writes_files()) kept.save("sensitivity", errors);
  }
  Config::set_mouse_reverse(kept.invert_mouse);
  Config::set_sensitivity(kept.sensitivity);
  Config::set_start_silent(!kept.sound);
  Config::set_depth_cue(kept.depth_cue);
  Config::set_classic_rules(kept.classic_rules);
}

void Settingsfile::keep_mouse_reverse(bool reversed, std::ostream& errors) {
  kept.invert_mouse = reversed;
  if (Tweak::editmode_i() == 0 && Config::writes_files()) kept.save("invert_mouse", errors);
}

void Settingsfile::keep_sound(bool on, std::ostream& errors) {
  kept.sound = on;
  if (Tweak::editmode_i() == 0 && Config::writes_files()) kept.save("sound", errors);
}

}  // namespace drennik
