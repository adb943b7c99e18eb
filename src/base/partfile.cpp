// partfile.cpp: O_EXCL and O_NOFOLLOW on a fixed name, writes cut back to whole pieces, fsync, rename.
#include "base/partfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "base/savefile.h"

namespace drennik {

namespace {

// A fresh file of that name: never through a link planted there, never into something that is there.
int make(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Whether another run holds the lock on the file at name, as a recording does while it runs.
bool held_by_another(const std::string& name) {
  const int other = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (other < 0) return false;
  const bool held = ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(other);  // and with it the lock, when it was taken here
  return held;
}

}  // namespace

Partfile::~Partfile() {
  if (fd >= 0) ::close(fd);
}

bool Partfile::open(const std::string& path, std::size_t limit) {
  if (fd >= 0) ::close(fd);
  target = path;
  part = path + ".part";
  failed_ = busy_ = too_large_ = false;
  limit_ = limit;
  whole = 0;
  fd = make(part);
  struct stat st {};
  if (fd < 0 && errno == EEXIST && ::lstat(part.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // A run that is still being written holds its file: replacing it would lose that run.
    busy_ = held_by_another(part);
    if (!busy_ && ::unlink(part.c_str()) == 0) fd = make(part);
  }
  if (fd < 0) return false;
  // Held from here to the end; a run that replaced this file between its making and the lock is
  // recording into it now.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 ||
      (device_ = st.st_dev, inode_ = st.st_ino, !kept())) {
    busy_ = true;
    ::close(fd);
    fd = -1;
    return false;
  }
  return true;
}

bool Partfile::kept() const {
  struct stat st {};
  return !part.empty() && ::lstat(part.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

bool Partfile::append(const char* data, std::size_t size) {
  if (fd < 0 || failed_) return false;
  if (size > limit_ || static_cast<std::size_t>(whole) > limit_ - size) {
    failed_ = too_large_ = true;
    return false;
  }
  int error = 0;
  if (!Savefile::write_fully(fd, data, size, error)) {
    failed_ = true;
    // Cutting a file shorter is allowed past the size limit and on a full disk; should even that
    // fail, the half piece is what a reader of cut files stops before.
    const bool cut = ::ftruncate(fd, whole) == 0;
    (void)cut;
    return false;
  }
  whole += static_cast<off_t>(size);
  return true;
}

bool Partfile::finish() {
  if (fd < 0) return false;
  bool written = !failed_ && ::fsync(fd) == 0;
  // Renamed only while NAME.part is still this file: another's would be put in the run's place.
  written = kept() && written;
  written = ::close(fd) == 0 && written;
  fd = -1;
  if (!written) return false;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  return std::rename(part.c_str(), target.c_str()) == 0;
}

}  // namespace drennik
