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

  // Makes path + ".part". A regular file of that name (an earlier run that never ended) is replaced;
  // anything else there (a link, a folder, a FIFO) is left alone and open fails.
  bool open(const std::string& path);
  bool is_open() const { return fd >= 0; }
  // Appends one piece whole or not at all: when the disk takes only part of it (full, or past the
  // size limit), the file is cut back to the end of the piece before. False then, and ever after.
  bool append(const char* data, std::size_t size);
  // Flushes to disk and renames NAME.part to NAME. False, and NAME.part left as it is, when a write
  // failed or when NAME is there and is not a regular file.
  bool finish();
  bool failed() const { return failed_; }
  const std::string& part_path() const { return part; }

 private:
  int fd = -1;
  bool failed_ = false;
  // The size of the file up to the end of its last whole piece.
  off_t whole = 0;
  std::string target;
  std::string part;
};

}  // namespace drennik
