// levelinspect.cpp: prints what a level is like: its tree, its start, its way out, its particles.
#include <errno.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "base/read_regular.h"
#include "base/tweak.h"
#include "levelkit/compile.h"
#include "levelkit/inspect.h"
#include "levelkit/levels.h"
#include "levelkit/source.h"
#include "world/level_source.h"
#include "world/map.h"

namespace {

// Returns 2 so that a caller can print this text and leave in one statement. Status 2 stands for
// bad arguments, 1 for a level that cannot be read.
int usage() {
  std::cerr << "usage: levelinspect [-slice Y] [-start X Y Z] [-attempts N] LEVELFILE\n"
               "       levelinspect [-slice Y] [-start X Y Z] [-attempts N] -source SOURCE\n"
               "       levelinspect -table DATADIR\n";
  return 2;
}

// The start the game gives a level file of this name: (0, 0.4, 0) for any name not in the list.
C3_tpl<float> start_for(const std::string& file) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is kept;
  // "data/a" gives "a".
  const std::string name = file.substr(file.find_last_of('/') + 1);
  for (const drennik::Level& level : levelkit::shipped_levels())
    if (name == level.file) return level.start;
  return C3_tpl<float>(0, 0.4f, 0);
}

// A whole number or a finite decimal one and nothing after it: "abc", "" and "nan" are no place or count.
bool read_number(const char* text, float& value) {
  char* end = nullptr;
  // value is written even when the text is refused, so it must not be used after false. A number
  // too large for a float becomes infinity and fails the isfinite test.
  value = std::strtof(text, &end);
  return end != text && *end == '\0' && std::isfinite(value);
}

bool read_count(const char* text, long& value) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good count. Without the test, a count too large would pass as LONG_MAX.
  errno = 0;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && errno == 0 && value >= 0;
}

int bad_value(const char* option, const char* text) {
  std::cerr << "levelinspect: " << option << " takes "
            << (std::strcmp(option, "-attempts") ? "a number" : "a whole number from 0") << ", not \"" << text
            << "\"\n";
  return usage();
}

long file_size(const std::string& file) {
  std::string bytes;
  return drennik::read_regular(file, &bytes) ? static_cast<long>(bytes.size()) : -1;
}

int table(std::string dir) {
  // An empty dir stays empty, so the level names are then looked up in the current directory and
  // not in the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::cout << levelkit::table_header() << '\n';
  for (const drennik::Level& level : levelkit::shipped_levels()) {
    drennik::Map map;
    const std::string file = dir + level.file;
    if (!levelkit::load_level(map, file)) {
      std::cerr << file << ": cannot be read\n";
      return 1;
    }
    // The table uses each level's own start and measure's default attempts, so figures in
    // different rows can be compared.
    const levelkit::Figures f = levelkit::measure(map, level.start);
    std::cout << levelkit::table_row(level.file, level.title, f, file_size(file)) << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, file;
  bool have_slice = false, have_start = false;
  float slice_y = 0;
  long attempts = 100000;
  C3_tpl<float> start;
  for (int i = 1; i < argc; ++i) {
    // The table is made at once: -slice, -start and -attempts given before it have no effect on
    // it, and arguments after DATADIR are not looked at.
    if (!std::strcmp(argv[i], "-table") && i + 1 < argc) {
      return table(argv[i + 1]);
    } else if (!std::strcmp(argv[i], "-source") && i + 1 < argc) {
      source = argv[++i];
    } else if (!std::strcmp(argv[i], "-slice") && i + 1 < argc) {
      ++i;
      if (!read_number(argv[i], slice_y)) return bad_value("-slice", argv[i]);
      have_slice = true;
    } else if (!std::strcmp(argv[i], "-attempts") && i + 1 < argc) {
      ++i;
      if (!read_count(argv[i], attempts)) return bad_value("-attempts", argv[i]);
    } else if (!std::strcmp(argv[i], "-start") && i + 3 < argc) {
      // i moves on only after all three numbers are read, so the message can name the one that
      // failed. Negative numbers are taken here as values, not as options.
      for (int axis = 1; axis <= 3; ++axis)
        if (!read_number(argv[i + axis], axis == 1 ? start.x : axis == 2 ? start.y : start.z))
          return bad_value("-start", argv[i + axis]);
      i += 3;
      have_start = true;
    } else if (argv[i][0] != '-' && file.empty()) {
      file = argv[i];
    } else {
      // An option without enough values after it also ends here, as does a second level file.
      return usage();
    }
  }
  // Equal means both are given or neither is; exactly one of them must be.
  if (source.empty() == file.empty() || attempts < 0) return usage();
  // The way-out search walks cells from the start: from outside the cube it has none to walk.
  if (have_start && !drennik::in_cube(start)) {
    std::cerr << "levelinspect: the start is outside the cube (0 to " << Tweak::blockscale_f()
              << " on each axis)\n";
    return 2;
  }
  levelkit::Figures f;
  levelkit::Voxels cells;
  if (!source.empty()) {
    levelkit::Source level;
    std::string error;
    if (!levelkit::read_source(source, level, error)) {
      std::cerr << error << '\n';
      return 1;
    }
    if (!have_start) start = level.start;
    cells = level.voxels;
    // There is no map for a source, so the detector's picks are drawn from the cells; for a level
    // file they come from the map itself.
    f = levelkit::measure(cells, start, attempts);
  } else {
    drennik::Map map;
    if (!levelkit::load_level(map, file)) {
      std::cerr << file << ": cannot be read\n";
      return 1;
    }
    if (!have_start) start = start_for(file);
    // A copy for the slice, which is printed after this map is gone; measure makes its own cells
    // from the map.
    cells = levelkit::cells_of(map.get_root());
    f = levelkit::measure(map, start, attempts);
    std::cout << "file: " << file << ", " << file_size(file) << " bytes\n";
  }
  std::cout << levelkit::report(f, start);
  if (have_slice) std::cout << levelkit::slice(cells, slice_y, start, f.way);
  return 0;
}
