// savefile.h: a file written whole or not at all: a fresh file beside the target, checked writes,
// flushed to disk, then renamed over the target with the target's permissions; never over anything
// but a regular file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace drennik {

// Which links a writer goes through at its target.
enum class Links {
  // None: a link at the target is refused like any other name that is not a regular file, so a link
  // planted where the game writes (the working directory) leads nowhere.
  refused,
  // A link the user owns that leads to a regular file the user owns: that file is replaced and the
  // link stays (a player's settings kept in a dotfile folder). Any other link is refused.
  owned_followed,
};

class Savefile {
 public:
  Savefile() = default;
  Savefile(const Savefile&) = delete;
  Savefile& operator=(const Savefile&) = delete;
  // An unfinished file is removed; the target stays as it was.
  ~Savefile();

  // Makes the fresh file beside path; false when it cannot be made (the directory is missing or
  // not writable) or when path names something that is not a regular file (a directory, a FIFO, a
  // device, a link): nothing is made then, and nothing at path is opened.
  bool open(const std::string& path, Links links = Links::refused);
  bool is_open() const { return fd >= 0; }
  // Appends; once a write has failed every later one fails too and finish() reports it.
  bool write(const char* data, std::size_t size);
  // Flushes to disk and renames over the target; false (and the fresh file removed) on any failure,
  // and when something that is not a regular file has appeared at the target meanwhile.
  bool finish();
  // As finish, but never replaces anything: false (errno EEXIST) when anything is already at the target.
  bool finish_new();
  // Removes the fresh file; the target stays as it was.
  void abandon();
  // Why the last open, write or finish failed, in a few words for the line the caller prints
  // ("it is a FIFO, not a regular file", "the disk is full").
  const std::string& why() const { return reason; }

  // The whole of bytes as path, in one go; why (when given) says what failed.
  static bool replace(const std::string& path, const std::string& bytes, std::string* why = nullptr,
                      Links links = Links::refused);
  // The whole of bytes as a new file at path; false when anything is already there. Without flush
  // the file is not waited onto the disk: for a stream of files (the frames of F11's capture) whose last
  // one a crash may lose, never a file the player made.
  static bool create(const std::string& path, const std::string& bytes, bool flush = true,
                     std::string* why = nullptr);
  // The whole of bytes as a new file under the first of name(0) to name(999) that nothing is at, so
  // that no file is ever replaced; its name in chosen. False with the name tried last in chosen and
  // why (as create gives it), or with errno EEXIST when all thousand are taken.
  static bool create_first_free(const std::function<std::string(unsigned)>& name, const std::string& bytes,
                                std::string& chosen, std::string* why = nullptr);
  // Whether a file written over some time (a recording) can be put at path: it has a name, names no
  // directory, FIFO, device or link, its folder takes a new file and one page of it reaches the disk.
  // Nothing is left behind; false with why set otherwise.
  static bool check_target(const std::string& path, std::string& why);
  // Writes all size bytes to fd, going on after interruptions; false with the errno in error (a
  // write that takes nothing counts as a full disk).
  static bool write_fully(int fd, const char* data, std::size_t size, int& error);
  // The few words why() gives for a failure of this errno ("its folder cannot be written").
  static std::string failure_words(int error);

 private:
  // Flushes and closes the fresh file; false (and the fresh file removed) when it is not whole.
  bool flush_close();
  // The target as it stands now: true when a fresh file may take its place (nothing there, or a
  // regular file); otherwise false with reason set.
  bool target_free();

  int fd = -1;
  bool failed = false;
  bool flush = true;
  Links links = Links::refused;
  std::string target;
  std::string reason;
  std::vector<char> temporary;
};

}  // namespace drennik
