// filelock.cpp: flock without blocking, tried again until the wait is over; the file's identity looked
// at after each take.
#include "base/filelock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "base/signals.h"

namespace drennik {

namespace {

constexpr unsigned look_ms = 20;

unsigned long long now_ms() {
  timespec at{};
  ::clock_gettime(CLOCK_MONOTONIC, &at);
  return static_cast<unsigned long long>(at.tv_sec) * 1000 +
         static_cast<unsigned long long>(at.tv_nsec) / 1000000;
}

void sleep_ms(unsigned ms) {
  timespec wait{0, static_cast<long>(ms) * 1000000L};
  ::nanosleep(&wait, nullptr);
}

std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory, not a regular file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISLNK(mode)) return "it is a link, not a regular file";
  return "it is not a regular file";
}

}  // namespace

Filelock::~Filelock() { release(); }

void Filelock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  fd_ = -1;
}

bool Filelock::holds() const {
  struct stat mine {};
  struct stat there {};
  return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::lstat(path_.c_str(), &there) == 0 &&
         mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

Filelock::Taken Filelock::take(const std::string& path, unsigned wait_ms) {
  release();
  path_ = path;
  reason_.clear();
  const unsigned long long until = now_ms() + wait_ms;
  for (;;) {
    // Never through a link, never waiting on a FIFO; what is there is looked at once open.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int error = errno;
      release();
      if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        reason_ = kind_of(st.st_mode);
        return refused;
      }
      reason_ = error == ENOENT ? "its folder is missing" : "its folder cannot be written";
      return no_file;
    }
    int taken = -1;
    for (;;) {
      taken = ::flock(fd_, LOCK_EX | LOCK_NB);
      if (taken == 0 || (errno != EWOULDBLOCK && errno != EINTR) || now_ms() >= until ||
          Signals::stop_asked() != 0)
        break;
      sleep_ms(look_ms);
    }
    const int error = errno;
    if (taken != 0) release();
    if (taken != 0 && error != EWOULDBLOCK && error != EINTR) {
      reason_ = "it cannot be locked";
      return no_file;
    }
    if (taken != 0) return busy;
    // The holder before may have removed the file it held: this lock would then be on nothing.
    if (holds()) return held;
    release();
    if (now_ms() >= until) return busy;
  }
}

}  // namespace drennik
