// savefile.cpp: the target looked at first, mkstemp beside it, writes through interruptions, fsync, rename.
#include "base/savefile.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace drennik {

namespace {

// What a name that is not a regular file is, for the line that refuses it.
std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory, not a regular file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  if (S_ISLNK(mode)) return "it is a link, not a regular file";
  return "it is not a regular file";
}

std::string failure(int error) { return Savefile::failure_words(error); }

}  // namespace

std::string Savefile::failure_words(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EFBIG:
      return "it would be larger than this system lets a file grow";
    case EACCES:
    case EPERM:
    case EROFS:
      return "its folder cannot be written";
    case ENOENT:
      return "its folder is missing";
    case ENOTDIR:
      return "a file stands where its folder should be";
    default:
      return std::strerror(error);
  }
}

namespace {

// The regular file of the user's that the user's own link at path leads to; empty when it is not that.
std::string owned_link_end(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || link.st_uid != ::geteuid()) return "";
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  const std::string end = resolved;
  ::free(resolved);
  struct stat st {};
  if (::lstat(end.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return "";
  return end;
}

// mkstemp makes the file private: a file replaced keeps the permissions it had (a private one stays
// private), a new one gets an ordinary file's.
mode_t mode_for(const std::string& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Savefile::~Savefile() { abandon(); }

bool Savefile::target_free() {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    reason = failure(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  reason = kind_of(st.st_mode);
  // Something is there all the same: a writer that numbers its files goes on to the next name.
  errno = EEXIST;
  return false;
}

// The fresh file gets a name of its own every time: a fixed name could be a link planted to
// somewhere else.
bool Savefile::open(const std::string& path, Links followed) {
  abandon();
  reason.clear();
  links = followed;
  target = path;
  if (path.empty()) {
    reason = "it has no name";
    return false;
  }
  struct stat st {};
  if (links == Links::owned_followed && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    target = owned_link_end(path);
    if (target.empty()) {
      target = path;
      reason = "it is a link to no regular file of yours";
      return false;
    }
  }
  if (!target_free()) return false;
  temporary.assign(target.begin(), target.end());
  for (char c : std::string(".XXXXXX")) temporary.push_back(c);
  temporary.push_back('\0');
  fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    reason = failure(errno);
    return false;
  }
  failed = false;
  if (::fchmod(fd, mode_for(target)) != 0) {
    failed = true;
    reason = failure(errno);
  }
  return true;
}

bool Savefile::write_fully(int fd, const char* data, std::size_t size, int& error) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool Savefile::write(const char* data, std::size_t size) {
  if (fd < 0 || failed) return false;
  int error = 0;
  if (write_fully(fd, data, size, error)) return true;
  failed = true;
  reason = failure(error);
  return false;
}

bool Savefile::flush_close() {
  if (fd < 0) return false;
  bool written = !failed;
  if (written && flush && ::fsync(fd) != 0) {
    reason = failure(errno);
    written = false;
  }
  if (::close(fd) != 0 && written) {
    reason = failure(errno);
    written = false;
  }
  fd = -1;
  if (!written) ::unlink(temporary.data());
  return written;
}

bool Savefile::finish() {
  if (!flush_close()) return false;
  // Looked at again: what appeared at the target since open must not be renamed over either.
  bool renamed = target_free();
  if (renamed && std::rename(temporary.data(), target.c_str()) != 0) {
    reason = failure(errno);
    renamed = false;
  }
  if (!renamed) ::unlink(temporary.data());
  return renamed;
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
  const int error = errno;
  ::unlink(temporary.data());
  if (!made) {
    reason = error == EEXIST ? "a file of that name is already there" : failure(error);
    errno = error;
  }
  return made;
}

void Savefile::abandon() {
  if (fd < 0) return;
  ::close(fd);
  ::unlink(temporary.data());
  fd = -1;
}

bool Savefile::replace(const std::string& path, const std::string& bytes, std::string* why, Links links) {
  Savefile file;
  const bool done = file.open(path, links) && file.write(bytes.data(), bytes.size()) && file.finish();
  if (!done && why != nullptr) *why = file.why();
  return done;
}

bool Savefile::create(const std::string& path, const std::string& bytes, bool flush, std::string* why) {
  Savefile file;
  file.flush = flush;
  const bool done = file.open(path) && file.write(bytes.data(), bytes.size()) && file.finish_new();
  if (!done && why != nullptr) *why = file.why();
  return done;
}

bool Savefile::create_first_free(const std::function<std::string(unsigned)>& name, const std::string& bytes,
                                 std::string& chosen, std::string* why) {
  for (unsigned copy = 0; copy < 1000; ++copy) {
    chosen = name(copy);
    if (create(chosen, bytes, true, why)) return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

bool Savefile::check_target(const std::string& path, std::string& why) {
  Savefile file;
  const std::string page(4096, '\0');
  const bool fits = file.open(path) && file.write(page.data(), page.size()) && file.flush_close();
  if (fits) ::unlink(file.temporary.data());
  if (!fits) why = file.why();
  return fits;
}

}  // namespace drennik
