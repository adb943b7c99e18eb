// savefile.h: a file written whole or not at all: a fresh file beside the target, checked writes,
// flushed to disk, then renamed over the target.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drennik {

class Savefile {
 public:
  Savefile() = default;
  Savefile(const Savefile&) = delete;
  Savefile& operator=(const Savefile&) = delete;
  // An unfinished file is removed; the target stays as it was.
  ~Savefile();

  // Makes the fresh file beside path; false when it cannot be made (the directory is missing or
  // not writable).
  bool open(const std::string& path);
  bool is_open() const { return fd >= 0; }
  // Appends; once a write has failed every later one fails too and finish() reports it.
  bool write(const char* data, std::size_t size);
  // Flushes to disk and renames over the target; false (and the fresh file removed) on any failure.
  bool finish();
  // As finish, but never replaces anything: false (errno EEXIST) when a file is already at the target.
  bool finish_new();
  // Removes the fresh file; the target stays as it was.
  void abandon();

  // The whole of bytes as path, in one go.
  static bool replace(const std::string& path, const std::string& bytes);
  // The whole of bytes as a new file at path; false when anything is already there. Without flush
  // the file is not waited onto the disk: for a stream of files (a recording's frames) whose last
  // one a crash may lose, never a file the player made.
  static bool create(const std::string& path, const std::string& bytes, bool flush = true);

 private:
  // Flushes and closes the fresh file; false (and the fresh file removed) when it is not whole.
  bool flush_close();

  int fd = -1;
  bool failed = false;
  bool flush = true;
  std::string target;
  std::vector<char> temporary;
};

}  // namespace drennik
