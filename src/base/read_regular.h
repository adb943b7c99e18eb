// read_regular.h: the whole of a file the game reads, and only when it is a regular file.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace drennik {

// Why a file was not read.
enum class Unread {
  NONE,         // it was read
  NOT_OPENED,   // missing, or not readable by this user
  NOT_REGULAR,  // a directory, a FIFO, a device
  TOO_LARGE,    // more than the limit, seen before reading or while reading
  NOT_READ,     // opened, but a read failed
};

// Reads all of path into bytes. False at once when path is missing, unreadable, or not a regular file
// (a FIFO, a directory, a device): nothing the game opens can keep it waiting. False too, and bytes
// untouched, when the file holds more than limit bytes: a file larger than that at the start is not
// read at all.
bool read_regular(const std::string& path, std::string* bytes,
                  std::size_t limit = std::numeric_limits<std::size_t>::max());
// The same, saying why nothing was read.
Unread read_regular_why(const std::string& path, std::string* bytes,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace drennik
