// partfile.cpp: O_EXCL and O_NOFOLLOW on a fixed name, writes cut back to whole pieces, fsync, rename.
#include "base/partfile.h"

#include <errno.h>
#include <fcntl.h>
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

}  // namespace

Partfile::~Partfile() {
  if (fd >= 0) ::close(fd);
}

bool Partfile::open(const std::string& path) {
  if (fd >= 0) ::close(fd);
  target = path;
  part = path + ".part";
  failed_ = false;
  whole = 0;
  fd = make(part);
  struct stat st {};
  if (fd < 0 && errno == EEXIST && ::lstat(part.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ::unlink(part.c_str()) == 0)
    fd = make(part);
  return fd >= 0;
}

bool Partfile::append(const char* data, std::size_t size) {
  if (fd < 0 || failed_) return false;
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
  written = ::close(fd) == 0 && written;
  fd = -1;
  if (!written) return false;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  return std::rename(part.c_str(), target.c_str()) == 0;
}

}  // namespace drennik
