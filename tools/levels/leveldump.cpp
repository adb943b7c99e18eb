// leveldump.cpp: a level file, such as the editor's "save", back into a level source for levelc.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "levelkit/dump.h"

namespace {

// Turns the arguments into one dump_level call, which does the reading, checking and writing. A
// start, if given, must come before the two paths; status 2 means a bad command line, 1 a failed
// dump.
int usage() {
  std::cerr << "usage: leveldump [-start X Y Z] LEVELFILE SOURCE\n";
  return 2;
}

bool read_float(const char* text, float& out) {
  char* end = nullptr;
  out = std::strtof(text, &end);
  // Refuses empty text, leftovers as in "1.5x", and the inf and nan that strtof accepts.
  return end != text && *end == '\0' && std::isfinite(out);
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  bool have_start = false;
  C3_tpl<float> start;
  if (i < argc && std::strcmp(argv[i], "-start") == 0) {
    if (i + 3 >= argc || !read_float(argv[i + 1], start.x) || !read_float(argv[i + 2], start.y) ||
        !read_float(argv[i + 3], start.z))
      return usage();
    have_start = true;
    i += 4;
  }
  if (argc - i != 2) return usage();
  std::string error;
  if (!levelkit::dump_level(argv[i], argv[i + 1], have_start ? &start : nullptr, error)) {
    std::cerr << error << '\n';
    return 1;
  }
  std::cout << argv[i] << " -> " << argv[i + 1] << '\n';
  return 0;
}
