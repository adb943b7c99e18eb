// source_dir.h: where the tests find the tree's own files (levels, data, packaging), with a slash.
#pragma once

#include <cstdlib>
#include <string>

namespace testdir {

// CTest names the tree; run by hand from build/tests, it is two folders up.
inline std::string source_dir() {
  const char* dir = std::getenv("DRENNIK_SOURCE_DIR");
  return dir ? std::string(dir) + "/" : std::string("../../");
}

}  // namespace testdir
