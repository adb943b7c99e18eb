// best_times.cpp: the times file read line by line, written plainly under a lock, and one clear weighed
// against it.
#include "app/best_times.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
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

// An advisory lock on a file of its own beside the times (the times file itself is replaced by a
// rename, so a lock on it would be a lock on the old one). Held until destroyed.
class Lock {
 public:
  Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  ~Lock() {
    if (fd >= 0) ::close(fd);  // closing lets go of the lock
  }
  // Waits for the lock; false when the lock file cannot be made (the times are then written unlocked).
  bool take(const std::string& path) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    int taken = -1;
    do {
      taken = ::flock(fd, LOCK_EX);
    } while (taken != 0 && errno == EINTR);
    return taken == 0;
  }

 private:
  int fd = -1;
};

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

// FNV-1a, 64 bits: the same on every machine and build.
std::string hashed(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  const char* const digits = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 0xf];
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
  return "file_" + hashed(where) + "_" + escaped(tail).substr(0, longest_key - 22);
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
    // A last line without its end was cut short: its number may be cut too.
    const bool whole = !in.eof();
    if (!whole || !Keyvalue::split(line, key, value) || !level_name(key) ||
        !Keyvalue::decimal(value, places, ms) || ms == 0 || ms > longest_ms) {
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

Besttimes::Clear Besttimes::cleared(const std::string& level, unsigned ms, std::ostream& errors) {
  // The file this run found unreadable, and the one it could not write: said once, and the first
  // never written over.
  static std::string refused;
  static std::string told;
  const std::string path = Userfiles::data("times");
  Clear clear;
  // No level is cleared in no time; 0 stands for "no best yet".
  clear.ms = ms > 0 ? ms : 1;
  ms = clear.ms;
  clear.new_best = true;
  // Without a home nothing is kept, and the start of the run said so.
  if (path.empty()) return clear;

  const bool writes = Config::writes_files() && refused != path;
  // Another game may clear a level at the same moment: from the read to the rename, one at a time.
  Lock lock;
  if (writes && Userfiles::make_parents(path)) lock.take(path + ".lock");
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

  const auto kept = times.best.find(level);
  clear.previous_ms = kept != times.best.end() ? kept->second : 0;
  clear.new_best = clear.previous_ms == 0 || ms < clear.previous_ms;
  if (!clear.new_best || !writes || found == Userfiles::refused) return clear;
  times.best[level] = ms;
  if (!Userfiles::write(path, times.bytes(), why) && told != path) {
    errors << "drennik: cannot write " << path << " (" << why << "), best times are not kept" << std::endl;
    told = path;
  }
  return clear;
}

}  // namespace drennik
