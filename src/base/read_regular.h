// read_regular.h: the whole of a file the game reads, and only when it is a regular file.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace drennik {

// Reads all of path into bytes. False at once when path is missing, unreadable, or not a regular file
// (a FIFO, a directory, a device): nothing the game opens can keep it waiting. False too, and bytes
// untouched, when the file holds more than limit bytes.
bool read_regular(const std::string& path, std::string* bytes,
                  std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace drennik
