// best_times.cpp: the times file read strictly, written plainly, and one clear weighed against it.
#include "app/best_times.h"

#include <cstdint>
#include <filesystem>
#include <sstream>

#include "base/config.h"
#include "base/keyvalue.h"
#include "base/userfiles.h"

namespace drennik {

namespace {

const char* const header = "# drennik best times: seconds of play to clear each level";
constexpr int places = 3;  // milliseconds
// Far more than six levels' lines; a larger file is not ours.
constexpr std::size_t largest_file = 64 * 1024;
// More than a day of play for one level is damage, not a time.
constexpr std::uint64_t longest_ms = 24ull * 3600 * 1000;

bool level_name(const std::string& key) {
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return !key.empty();
}

}  // namespace

bool Besttimes::parse(const std::string& bytes, Besttimes& times) {
  times.best.clear();
  std::istringstream in(bytes);
  std::string line;
  if (!std::getline(in, line) || line != header) return false;
  while (std::getline(in, line)) {
    std::string key;
    std::string value;
    std::uint64_t ms = 0;
    if (!Keyvalue::split(line, key, value) || !level_name(key) || !Keyvalue::decimal(value, places, ms) ||
        ms == 0 || ms > longest_ms || !times.best.emplace(key, static_cast<unsigned>(ms)).second) {
      times.best.clear();
      return false;
    }
  }
  // A file cut short in its last line is damaged too.
  if (!bytes.empty() && bytes.back() != '\n') {
    times.best.clear();
    return false;
  }
  return true;
}

std::string Besttimes::bytes() const {
  std::string text = std::string(header) + "\n";
  for (const auto& [level, ms] : best) text += level + " = " + Keyvalue::format(ms, places) + "\n";
  return text;
}

Besttimes::Clear Besttimes::record(const std::string& level, unsigned ms, std::ostream& errors) {
  static bool told = false;
  const std::string path = Userfiles::data("times");
  Besttimes times;
  std::string bytes;
  const bool read = Userfiles::read(path, bytes, largest_file);
  // A file too large to read is there all the same, and foreign.
  std::error_code unused;
  const bool there = read || std::filesystem::exists(path, unused);
  if (there && !(read && parse(bytes, times)))
    errors << "drennik: " << path << " holds no best times of this game; it is written anew" << std::endl;

  Clear clear;
  // No level is cleared in no time; 0 stands for "no best yet".
  clear.ms = ms > 0 ? ms : 1;
  ms = clear.ms;
  const auto kept = times.best.find(level);
  clear.previous_ms = kept != times.best.end() ? kept->second : 0;
  clear.new_best = clear.previous_ms == 0 || ms < clear.previous_ms;
  if (!clear.new_best || !Config::keeps_records()) return clear;
  times.best[level] = ms;
  std::string why;
  if (!Userfiles::write(path, times.bytes(), why) && !told) {
    errors << "drennik: cannot write " << path << " (" << why << "), best times are not kept" << std::endl;
    told = true;
  }
  return clear;
}

}  // namespace drennik
