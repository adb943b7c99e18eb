// userfiles.cpp: the XDG base directories, the folders made below them, and small files read whole.
#include "base/userfiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/read_regular.h"
#include "base/savefile.h"

namespace drennik {

namespace {

// The base directory named by variable, else fallback under the home directory; empty without either.
std::string base(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // Relative paths in these variables are invalid and are to be ignored.
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  // Without a home the fallback would lie in the folder the game runs in, or in the root.
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/" + fallback;
}

std::string below(const std::string& base, const std::string& name) {
  return base.empty() ? "" : base + "/drennik/" + name;
}

}  // namespace

std::string Userfiles::config(const std::string& name) {
  return below(base("XDG_CONFIG_HOME", ".config"), name);
}

std::string Userfiles::data(const std::string& name) {
  return below(base("XDG_DATA_HOME", ".local/share"), name);
}

Userfiles::Found Userfiles::read(const std::string& path, std::string& bytes, std::size_t limit,
                                 std::string& why) {
  bytes.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A file where a folder of the path should be: nothing can be there either.
    if (errno == ENOENT || errno == ENOTDIR) return none;
    why = "it cannot be looked at";
    return refused;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    return refused;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > limit) {
    why = "it is larger than " + std::to_string(limit / 1024) + " KiB";
    return refused;
  }
  // Opened without waiting, and looked at again once open: it may have changed meanwhile.
  if (read_regular(path, &bytes, limit)) return file;
  bytes.clear();
  why = "it cannot be read";
  return refused;
}

bool Userfiles::make_parents(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (::mkdir(dir.c_str(), 0700) == 0) continue;
    // Something is there already: it must be a folder (or a link to one) for the file to go in it.
    struct stat st {};
    if (errno != EEXIST || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

bool Userfiles::write(const std::string& path, const std::string& bytes, std::string& why) {
  if (!make_parents(path)) {
    why = "its folder cannot be made";
    return false;
  }
  // A file the player made read-only is theirs to keep as it is; the game would only replace it.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
    why = "it is read-only";
    return false;
  }
  return Savefile::replace(path, bytes, &why, Links::owned_followed);
}

}  // namespace drennik
