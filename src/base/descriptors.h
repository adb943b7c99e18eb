// descriptors.h: standard input, output and error made sure of before anything else opens a file.
#pragma once

namespace drennik {

struct Descriptors {
  // Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that none of them is handed
  // to the next file opened (the display's connection): a line written to standard error then goes
  // nowhere instead of into it. False when /dev/null cannot be opened in the place of one.
  static bool open_standard();
};

}  // namespace drennik
