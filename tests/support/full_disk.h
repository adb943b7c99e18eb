// full_disk.h: a tiny file system of its own, filled to the last block, for writers that meet a full disk.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace testdir {

// Mounts a tmpfs of a few pages at dir and fills it; only root may mount, so false elsewhere (the
// caller skips, saying so). Unmounted by the destructor.
class Fulldisk {
 public:
  explicit Fulldisk(const std::string& dir) : dir(dir) {
    if (::geteuid() != 0 || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") != 0) return;
    mounted = true;
    const int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    // The last bytes the block-sized writes left.
    while (fd >= 0 && ::write(fd, "x", 1) > 0) {
    }
    if (fd >= 0) ::close(fd);
  }
  ~Fulldisk() {
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
  }
  Fulldisk(const Fulldisk&) = delete;
  Fulldisk& operator=(const Fulldisk&) = delete;
  bool ready() const { return mounted; }

 private:
  std::string dir;
  bool mounted = false;
};

}  // namespace testdir
