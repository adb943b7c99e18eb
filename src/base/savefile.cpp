// savefile.cpp: mkstemp beside the target, writes through interruptions, fsync, rename.
#include "base/savefile.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace drennik {

Savefile::~Savefile() { abandon(); }

// The fresh file gets a name of its own every time: a fixed name could be a link planted to
// somewhere else.
bool Savefile::open(const std::string& path) {
  abandon();
  target = path;
  temporary.assign(path.begin(), path.end());
  for (char c : std::string(".XXXXXX")) temporary.push_back(c);
  temporary.push_back('\0');
  fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  failed = false;
  // mkstemp makes the file private; what we save is an ordinary file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) failed = true;
  return true;
}

bool Savefile::write(const char* data, std::size_t size) {
  if (fd < 0 || failed) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = true;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool Savefile::flush_close() {
  if (fd < 0) return false;
  bool written = !failed && (!flush || ::fsync(fd) == 0);
  written = (::close(fd) == 0) && written;
  fd = -1;
  if (!written) ::unlink(temporary.data());
  return written;
}

bool Savefile::finish() {
  if (!flush_close()) return false;
  if (std::rename(temporary.data(), target.c_str()) != 0) {
    ::unlink(temporary.data());
    return false;
  }
  return true;
}

// A hard link is made only where no name is: nothing that appears at the target meanwhile is lost.
bool Savefile::finish_new() {
  if (!flush_close()) return false;
  bool made = ::link(temporary.data(), target.c_str()) == 0;
  if (!made && errno != EEXIST) {
    // A file system without hard links: look first, then rename.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
      errno = EEXIST;
    } else {
      made = std::rename(temporary.data(), target.c_str()) == 0;
    }
  }
  const int reason = errno;
  ::unlink(temporary.data());
  if (!made) errno = reason;
  return made;
}

void Savefile::abandon() {
  if (fd < 0) return;
  ::close(fd);
  ::unlink(temporary.data());
  fd = -1;
}

bool Savefile::replace(const std::string& path, const std::string& bytes) {
  Savefile file;
  return file.open(path) && file.write(bytes.data(), bytes.size()) && file.finish();
}

bool Savefile::create(const std::string& path, const std::string& bytes, bool flush) {
  Savefile file;
  file.flush = flush;
  return file.open(path) && file.write(bytes.data(), bytes.size()) && file.finish_new();
}

}  // namespace drennik
