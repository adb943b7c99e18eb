// levelinspect.cpp: prints what a level is like: its tree, its start, its way out, its particles.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "levelkit/inspect.h"
#include "levelkit/source.h"

namespace {

// Parses the options, reads one level source into cells, measures them from a start point and
// prints the report. The start used for measuring and the way it found are handed on to the
// optional slice, which is why the slice comes last. Status 2 means a bad command line, 1 a source
// that could not be read, each with its message on standard error.
int usage() {
  std::cerr << "usage: levelinspect [-slice Y] [-start X Y Z] -source FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  bool have_slice = false, have_start = false;
  float slice_y = 0;
  C3_tpl<float> start;
  for (int i = 1; i < argc; ++i) {
    // The bound on i sends an option without its value to usage.
    if (!std::strcmp(argv[i], "-source") && i + 1 < argc) {
      source = argv[++i];
    } else if (!std::strcmp(argv[i], "-slice") && i + 1 < argc) {
      slice_y = std::strtof(argv[++i], nullptr);
      have_slice = true;
    } else if (!std::strcmp(argv[i], "-start") && i + 3 < argc) {
      start = C3_tpl<float>(std::strtof(argv[i + 1], nullptr), std::strtof(argv[i + 2], nullptr),
                            std::strtof(argv[i + 3], nullptr));
      i += 3;
      have_start = true;
    } else {
      return usage();
    }
  }
  if (source.empty()) return usage();
  levelkit::Source level;
  std::string error;
  if (!levelkit::read_source(source, level, error)) {
    std::cerr << error << '\n';
    return 1;
  }
  if (!have_start) start = level.start;
  levelkit::Figures f = levelkit::measure(level.voxels, levelkit::cell_sampler(level.voxels), start);
  f.leaves = levelkit::leaf_counts(level.voxels, f.solid_leaves);
  std::cout << levelkit::report(f, start);
  if (have_slice) std::cout << levelkit::slice(level.voxels, slice_y, start, f.way);
  return 0;
}
