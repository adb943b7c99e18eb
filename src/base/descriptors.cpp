// descriptors.cpp: a closed standard descriptor taken by /dev/null, lowest first.
#include "base/descriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace drennik {

bool Descriptors::open_standard() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free number, which is this one: the ones below it are open by now.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened != fd) {
      if (opened >= 0) ::close(opened);
      return false;
    }
  }
  return true;
}

}  // namespace drennik
