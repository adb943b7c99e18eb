// own_level.h: a level of one's own, played from its file: a level source or a level file as the
// editor writes it, read whole and checked before any window opens.
#pragma once

#include <cstddef>
#include <string>

#include "math/c3_tpl.h"

namespace drennik {

struct Ownlevel {
  // A file larger than this holds no level: a full tree of the deepest blocks is under 2.4 MB.
  static constexpr std::size_t largest_file = 4u << 20;

  // The file as it was named, and the name it is shown by (its last part).
  std::string path;
  std::string name;
  // Its full path, every link and dot resolved: the same file however it is named. Empty for bytes
  // that came another way.
  std::string where;
  // The level as the bytes of a level file (a source compiled here): what the map loads.
  std::string tree;
  // Where the probe starts: the source's start line, else where it starts in the sandbox.
  C3_tpl<float> start;
  bool own_start = false;

  // Reads the file at path. False, with why in a few words, when it is missing, not readable, not a
  // regular file, no level (foreign), a damaged one, or one whose start is no place for a probe of
  // half-edge margin.
  bool read(const std::string& file, float margin, std::string& why);
  // The same for a file's bytes that came another way (a recorded run, the browser's page, the
  // editor); a level file starts at given when there is one, as a source at its start line.
  bool take(const std::string& file, const std::string& bytes, float margin, std::string& why,
            const C3_tpl<float>* given = nullptr);
};

}  // namespace drennik
