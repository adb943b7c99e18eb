// map_save.cpp: F2: the level as it is to "save", and never a "save" lost without a copy in backup/.
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

#include "base/read_regular.h"
#include "base/savefile.h"
#include "world/map.h"

namespace drennik {

namespace {

const char* const save_name = "save";
const char* const backup_dir = "backup";

// A backup's place in time: its seconds, then its count among the copies of that second.
struct Stamp {
  long long seconds = -1;
  long long count = 0;
  bool operator<(const Stamp& other) const {
    return seconds != other.seconds ? seconds < other.seconds : count < other.count;
  }
};

// Reads "save_<seconds>" or "save_<seconds>_<count>"; false for any other name.
bool parse_stamp(const std::string& name, Stamp* stamp) {
  const std::string prefix = "save_";
  if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) return false;
  const char* at = name.c_str() + prefix.size();
  if (*at < '0' || *at > '9') return false;
  char* end = nullptr;
  errno = 0;
  stamp->seconds = std::strtoll(at, &end, 10);
  stamp->count = 0;
  if (*end == '_' && end[1] >= '0' && end[1] <= '9') stamp->count = std::strtoll(end + 1, &end, 10);
  return *end == '\0' && errno == 0;
}

std::string backup_path(const Stamp& stamp) {
  std::string name = std::string(backup_dir) + "/save_" + std::to_string(stamp.seconds);
  if (stamp.count > 0) name += "_" + std::to_string(stamp.count);
  return name;
}

// The bytes of the latest copy in backup/; false when there is none.
bool latest_backup(std::string* bytes) {
  DIR* dir = ::opendir(backup_dir);
  if (dir == nullptr) return false;
  Stamp latest;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    Stamp stamp;
    if (parse_stamp(entry->d_name, &stamp) && (!found || latest < stamp)) {
      latest = stamp;
      found = true;
    }
  }
  ::closedir(dir);
  return found && read_regular(backup_path(latest), bytes);
}

// A new copy under backup/save_<seconds>; a second copy in the same second gets _1, then _2, so no
// copy ever replaces another. False with the copy's name and why.
bool write_backup(long long seconds, const std::string& bytes, std::string& name, std::string& why) {
  const auto copy_name = [seconds](unsigned copy) { return backup_path(Stamp{seconds, copy}); };
  if (Savefile::create_first_free(copy_name, bytes, name, &why)) return true;
  if (errno == EEXIST) why = "a thousand copies of that second are already there";
  return false;
}

// " to END" for the link at path, or "" when its end cannot be read.
std::string link_end(const char* path) {
  char end[4096];
  const ssize_t size = ::readlink(path, end, sizeof end - 1);
  if (size <= 0) return "";
  return " to " + std::string(end, static_cast<std::size_t>(size));
}

// A "save" that is there and whose bytes no copy in backup/ holds gets its own copy first, stamped
// with the time it was written. False, with why, when such a "save" cannot be kept.
bool keep_previous_save(std::string& why) {
  struct stat st {};
  if (::lstat(save_name, &st) != 0) {
    why = std::strerror(errno);
    return errno == ENOENT;
  }
  // Never read through: the file at its end may be anyone's, private, and its copy in backup/ would
  // be an ordinary file anyone may read.
  if (S_ISLNK(st.st_mode)) {
    why = "it is a link" + link_end(save_name) + ", not followed to keep a copy of it";
    return false;
  }
  // Not a file (a FIFO, a directory): there is no level in it to lose.
  if (!S_ISREG(st.st_mode)) return true;
  std::string previous;
  std::string latest;
  if (!read_regular(save_name, &previous)) {
    why = "the one there cannot be read, so no copy of it can be kept";
    return false;
  }
  if (latest_backup(&latest) && latest == previous) return true;
  std::string name;
  if (write_backup(static_cast<long long>(st.st_mtime), previous, name, why)) return true;
  why = "no copy of the one there could be kept (" + name + ": " + why + ")";
  return false;
}

// One file of a save not written: "error " on standard output as ever, the reason on errors, and the
// same line for the window.
void not_saved(const std::string& name, const std::string& why, std::string* said) {
  std::cout << "error \n";
  const std::string line = name + " not saved: " + why;
  std::cerr << "drennik: " << line << std::endl;
  if (said != nullptr) *said += (said->empty() ? "" : "\n") + line;
}

}  // namespace

bool Map::save(std::string* said) {
  if (said != nullptr) said->clear();
  const long long now = static_cast<long long>(std::time(nullptr));
  // Made when missing; when it cannot be made, the copies below are said with the reason.
  const int made = ::mkdir(backup_dir, 0777) == 0 ? 0 : errno;
  std::ostringstream tree;
  root.save(tree);
  bool saved = true;
  std::string why;
  // Without a copy of the previous "save", replacing it would lose it: it stays as it is.
  if (!keep_previous_save(why) || !Savefile::replace(save_name, tree.str(), &why)) {
    not_saved(save_name, why, said);
    saved = false;
  }
  std::string name;
  if (!write_backup(now, tree.str(), name, why)) {
    // Its folder missing means it could not be made: that is the reason to give.
    if (made != 0 && made != EEXIST)
      why = std::string(backup_dir) + " cannot be made (" + Savefile::failure_words(made) + ")";
    not_saved(name, why, said);
    saved = false;
  }
  return saved;
}

}  // namespace drennik
