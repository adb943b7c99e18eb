// partfile.h: a file written as it grows, under NAME.part beside its target, and renamed to NAME once
// it is whole: whatever ends the program first, NAME.part holds what was written, in whole pieces.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace drennik {

class Partfile {
 public:
  Partfile() = default;
  Partfile(const Partfile&) = delete;
  Partfile& operator=(const Partfile&) = delete;
  // An unfinished file is closed and stays as NAME.part: a run cut short is kept, not lost.
  ~Partfile();

  // Makes path + ".part" and holds a lock on it while it is written. A regular file of that name that
  // no one holds (an earlier run that never ended) is replaced; one that another run holds, and
  // anything else there (a link, a folder, a FIFO), is left alone and open fails (busy() says which).
  // The file takes at most limit bytes: a piece past them is refused as a full disk's is.
  bool open(const std::string& path, std::size_t limit = static_cast<std::size_t>(-1));
  bool is_open() const { return fd >= 0; }
  // Appends one piece whole or not at all: when the disk takes only part of it (full, or past the
  // size limit), the file is cut back to the end of the piece before. False then, and ever after.
  bool append(const char* data, std::size_t size);
  // Flushes to disk and renames NAME.part to NAME. False, and NAME.part left as it is, when a write
  // failed or when NAME is there and is not a regular file.
  bool finish();
  bool failed() const { return failed_; }
  // The last open failed because another run is writing NAME.part.
  bool busy() const { return busy_; }
  // A piece was refused for going past the limit.
  bool too_large() const { return too_large_; }
  // NAME.part is there and is the file this one wrote: false once it was removed or replaced (by
  // hand, or by a run of an older game), so that nobody is told a run is kept where it is not.
  bool kept() const;
  const std::string& part_path() const { return part; }

 private:
  int fd = -1;
  bool failed_ = false;
  bool busy_ = false;
  bool too_large_ = false;
  std::size_t limit_ = 0;
  // Which file this is, to know it again at NAME.part.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // The size of the file up to the end of its last whole piece.
  off_t whole = 0;
  std::string target;
  std::string part;
};

}  // namespace drennik
