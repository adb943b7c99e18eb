// read_regular.cpp: open without waiting, look at what was opened, and only then read it.
#include "base/read_regular.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drennik {

bool read_regular(const std::string& path, std::string* bytes, std::size_t limit) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string read;
  if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) <= limit) {
    read.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // Counted as read, not by the size seen at the start: the file may grow meanwhile.
    if (static_cast<std::size_t>(n) > limit - read.size()) {
      ::close(fd);
      return false;
    }
    read.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes != nullptr) bytes->swap(read);
  return true;
}

}  // namespace drennik
