// read_regular.cpp: open without waiting, look at what was opened, and only then read it.
#include "base/read_regular.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drennik {

namespace {

Unread read_open(int fd, std::string* bytes, std::size_t limit) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Unread::NOT_REGULAR;
  if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > limit) return Unread::TOO_LARGE;
  // A regular file never waits; the reads go on as any reads do.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::string read;
  if (st.st_size > 0) read.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Unread::NOT_READ;
    if (n == 0) break;
    // Counted as read, not by the size seen at the start: the file may grow meanwhile.
    if (static_cast<std::size_t>(n) > limit - read.size()) return Unread::TOO_LARGE;
    read.append(buffer, static_cast<std::size_t>(n));
  }
  if (bytes != nullptr) bytes->swap(read);
  return Unread::NONE;
}

}  // namespace

bool read_regular(const std::string& path, std::string* bytes, std::size_t limit) {
  return read_regular_why(path, bytes, limit) == Unread::NONE;
}

Unread read_regular_why(const std::string& path, std::string* bytes, std::size_t limit) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Unread::NOT_OPENED;
  const Unread result = read_open(fd, bytes, limit);
  ::close(fd);
  return result;
}

}  // namespace drennik
