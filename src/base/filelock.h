// filelock.h: an advisory lock on a file of its own, waited for a few seconds at most, and known lost
// when its file is taken away under it.
#pragma once

#include <string>

namespace drennik {

class Filelock {
 public:
  enum Taken {
    held,     // this lock is the one on the file at path
    busy,     // another holds it still, after the wait
    refused,  // something that is no regular file is at path: why says what
    no_file,  // the file cannot be made (its folder cannot be written): why says so
  };
  Filelock() = default;
  Filelock(const Filelock&) = delete;
  Filelock& operator=(const Filelock&) = delete;
  // Lets go of the lock.
  ~Filelock();

  // Takes the lock on the regular file at path, made when missing, waiting at most wait_ms for
  // another holder to let go (and not at all once a signal asked the game to end). A file removed
  // or replaced while it was waited for is taken again at its new self.
  Taken take(const std::string& path, unsigned wait_ms);
  // Whether the lock taken is still the one on the file at its path: false once that file was
  // removed or replaced, when another may hold the lock on the new one.
  bool holds() const;
  void release();
  const std::string& why() const { return reason_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string reason_;
};

}  // namespace drennik
