// userfiles.cpp: the XDG base directories, the folders made below them, and small files read whole.
#include "base/userfiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "base/read_regular.h"
#include "base/savefile.h"

namespace drennik {

namespace {

// The base directory named by variable, else fallback under the home directory.
std::string base(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // Relative paths in these variables are invalid and are to be ignored.
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/" + fallback;
}

}  // namespace

std::string Userfiles::config(const std::string& name) {
  return base("XDG_CONFIG_HOME", ".config") + "/drennik/" + name;
}

std::string Userfiles::data(const std::string& name) {
  return base("XDG_DATA_HOME", ".local/share") + "/drennik/" + name;
}

bool Userfiles::read(const std::string& path, std::string& bytes, std::size_t limit) {
  bytes.clear();
  // Only a regular file, opened without waiting: a FIFO or a directory here reads as no file at all.
  return read_regular(path, &bytes, limit);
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
  return Savefile::replace(path, bytes, &why, Links::owned_followed);
}

}  // namespace drennik
