// best_times.cpp: the times file read line by line, a time written into it under a lock waited for a
// few seconds at most, and one clear weighed against it.
#include "app/best_times.h"

#include <cstdint>
#include <map>
#include <sstream>

#include "base/checksum.h"
#include "base/config.h"
#include "base/filelock.h"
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

// Another game clearing a level at the same moment holds the lock this long at most; one that holds it
// longer is stuck, and this game does not wait on it.
constexpr unsigned lock_wait_ms = 3000;

// This run's times not written yet because another game held the lock: written with the next clear
// or at the end of the run.
std::map<std::string, unsigned> pending;
std::string pending_path;

// A key longer than this is named by its hash: a few such names never crowd out the six levels'
// lines from the file, whose size is capped.
constexpr std::size_t longest_key = 240;
constexpr std::size_t hashed_tail = 60;

std::string escaped(const std::string& bytes) {
  const char* const digits = "0123456789abcdef";
  std::string text;
  for (const char byte : bytes) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      text += static_cast<char>(c);
    } else {
      text += '_';
      text += digits[c >> 4];
      text += digits[c & 0xf];
    }
  }
  return text;
}

bool level_name(const std::string& key) {
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return !key.empty();
}

}  // namespace

std::string Besttimes::file_key(const std::string& where) {
  const std::string key = "file_" + escaped(where);
  if (key.size() <= longest_key) return key;
  // An escaped full path begins with "_2f" (its slash): a hash, in hex digits, never does.
  const std::string tail = where.substr(where.size() - hashed_tail);
  return "file_" + checksum_hex(where) + "_" + escaped(tail).substr(0, longest_key - 22);
}

Besttimes Besttimes::parse(const std::string& bytes, const std::string& name, std::ostream& errors) {
  Besttimes times;
  std::istringstream in(bytes);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (Keyvalue::blank(line)) continue;
    std::string key;
    std::string value;
    std::uint64_t ms = 0;
    if (!Keyvalue::split(line, key, value) || !level_name(key) || !Keyvalue::decimal(value, places, ms) ||
        ms == 0 || ms > longest_ms) {
      Keyvalue::skipped(errors, name, number, line);
      continue;
    }
    // A level twice (two files joined by hand): the better time is its best.
    const auto [at, made] = times.best.emplace(key, static_cast<unsigned>(ms));
    if (!made && ms < at->second) at->second = static_cast<unsigned>(ms);
  }
  return times;
}

std::string Besttimes::bytes() const {
  std::string text = std::string(header) + "\n";
  for (const auto& [level, ms] : best) text += level + " = " + Keyvalue::format(ms, places) + "\n";
  return text;
}

namespace {

// The file's bytes with each pending time in it that beats the file's (the rest of the file as it
// was, comments and all), or a file of the pending times alone when there was none.
std::string with_pending(const std::string& bytes, Userfiles::Found found) {
  if (found != Userfiles::file) return Besttimes{pending}.bytes();
  std::ostringstream told_already;
  const Besttimes kept = Besttimes::parse(bytes, "", told_already);
  std::string text = bytes;
  for (const auto& [level, ms] : pending) {
    const auto at = kept.best.find(level);
    if (at == kept.best.end() || ms < at->second)
      text = Keyvalue::rewrite(text, level, Keyvalue::format(ms, places));
  }
  return text;
}

// The text cut to what the game reads back: past the size a times file may have, the oldest lines of
// levels of one's own ("file_...") go first, one at a time, so the shipped levels' bests and the newest
// own ones stay. Without it a few hundred own levels would make a file no run reads again.
std::string within_size(std::string text) {
  while (text.size() > largest_file) {
    std::size_t at = 0;
    while (at < text.size() && text.compare(at, 5, "file_") != 0) {
      const std::size_t end = text.find('\n', at);
      at = end == std::string::npos ? text.size() : end + 1;
    }
    const std::size_t end = text.find('\n', at);
    // The newest line stays, whatever else there is.
    if (at >= text.size() || end == std::string::npos || end + 1 >= text.size()) break;
    text.erase(at, end + 1 - at);
  }
  return text;
}

enum class Kept { written, busy, lock_refused, file_refused, not_written };

// The pending times into the file at path, from the read to the rename under its lock; a lock whose
// file was taken away meanwhile is taken again. why says what stopped it.
Kept write_pending(const std::string& path, std::string& why) {
  Filelock lock;
  for (int tries = 0;; ++tries) {
    Filelock::Taken taken = Filelock::no_file;
    if (Userfiles::make_parents(path)) taken = lock.take(path + ".lock", lock_wait_ms);
    if (taken == Filelock::busy) return Kept::busy;
    if (taken == Filelock::refused) {
      why = lock.why();
      return Kept::lock_refused;
    }
    std::string bytes;
    const Userfiles::Found found = Userfiles::read(path, bytes, largest_file, why);
    if (found == Userfiles::refused) return Kept::file_refused;
    const std::string text = within_size(with_pending(bytes, found));
    if (taken == Filelock::held && !lock.holds() && tries < 3) continue;
    pending.clear();
    return Userfiles::write(path, text, why) ? Kept::written : Kept::not_written;
  }
}

std::string seconds(unsigned ms) { return Keyvalue::format(ms, places) + " s"; }

}  // namespace

Besttimes::Clear Besttimes::cleared(const std::string& level, unsigned ms, std::ostream& errors) {
  // The file (or its lock) this run found unreadable, the one it could not write, and the one it found
  // held: each said once, and the first never written over.
  static std::string refused;
  static std::string told;
  static std::string held;
  const std::string path = Userfiles::data("times");
  Clear clear;
  // No level is cleared in no time; 0 stands for "no best yet".
  clear.ms = ms > 0 ? ms : 1;
  ms = clear.ms;
  clear.new_best = true;
  // Without a home nothing is kept, and the start of the run said so.
  if (path.empty()) return clear;

  std::string bytes;
  std::string why;
  const Userfiles::Found found = Userfiles::read(path, bytes, largest_file, why);
  if (found == Userfiles::refused && refused != path) {
    errors << "drennik: " << path << " is left as it is (" << why << "), best times are not kept this run"
           << std::endl;
    refused = path;
  }
  Besttimes times;
  if (found == Userfiles::file) times = parse(bytes, path, errors);
  // A time of this run not written yet is a best all the same.
  if (pending_path == path)
    for (const auto& [name, kept] : pending)
      if (times.best.count(name) == 0 || kept < times.best[name]) times.best[name] = kept;

  const auto kept = times.best.find(level);
  clear.previous_ms = kept != times.best.end() ? kept->second : 0;
  clear.new_best = clear.previous_ms == 0 || ms < clear.previous_ms;
  if (!clear.new_best || !Config::writes_files() || refused == path) return clear;
  if (pending_path != path) pending.clear();
  pending_path = path;
  pending[level] = ms;
  switch (write_pending(path, why)) {
    case Kept::written:
      break;
    case Kept::busy:
      if (held != path)
        errors << "drennik: " << path << " is locked by another game (" << path
               << ".lock): this run's best times are kept until the next clear or the end of the run"
               << std::endl;
      held = path;
      break;
    case Kept::lock_refused:
      errors << "drennik: " << path << ".lock is left as it is (" << why
             << "), best times are not kept this run" << std::endl;
      refused = path;
      pending.clear();
      break;
    case Kept::file_refused:
      pending.clear();
      [[fallthrough]];
    case Kept::not_written:
      if (told != path)
        errors << "drennik: cannot write " << path << " (" << why << "), best times are not kept"
               << std::endl;
      told = path;
      break;
  }
  return clear;
}

void Besttimes::finish(std::ostream& errors) {
  if (pending.empty()) return;
  const std::string path = pending_path;
  std::string lost;
  for (const auto& [level, ms] : pending)
    lost += (lost.empty() ? "" : ", ") + level + " (" + seconds(ms) + ")";
  std::string why;
  switch (write_pending(path, why)) {
    case Kept::written:
      return;
    case Kept::busy:
      errors << "drennik: " << path << " is still locked by another game: lost the best times of " << lost
             << std::endl;
      break;
    default:
      errors << "drennik: cannot write " << path << " (" << why << "): lost the best times of " << lost
             << std::endl;
      break;
  }
  pending.clear();
}

}  // namespace drennik
