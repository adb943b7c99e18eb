// best_times.h: the best time of each cleared level, kept between runs in $XDG_DATA_HOME/drennik/times.
#pragma once

#include <map>
#include <ostream>
#include <string>

namespace drennik {

struct Besttimes {
  // Milliseconds of play from a level's first frame to its clearing, by the level's file name.
  std::map<std::string, unsigned> best;

  // The times a file's bytes hold, line by line (the last one with or without its end of line): blank
  // and '#' lines are fine, and every other line that is no level's time costs a line on errors,
  // naming where as "name:line", and is left out (the next write keeps it as it is).
  static Besttimes parse(const std::string& bytes, const std::string& name, std::ostream& errors);
  // The bytes of a file that parses back to these times.
  std::string bytes() const;

  // The name a level of one's own keeps its time under, from its file's full path: "file_" and the
  // path with every byte but a lower-case letter or digit written as '_' and two hex digits, so that
  // any name (spaces, "../", new lines) is one word that this reader, and every older one, takes as
  // a level's. A path too long for a line of the file is named by a hash of it and its last part.
  static std::string file_key(const std::string& where);

  // One clear, as the level-cleared screen tells it.
  struct Clear {
    unsigned ms = 0;
    // The best before this clear; 0 when the level had none.
    unsigned previous_ms = 0;
    bool new_best = false;
  };
  // Level cleared in ms: the file read, this time kept when it beats the best, the level's line of the
  // file rewritten (every other line stays as it was) as saves are, under a lock so that games
  // clearing at the same moment lose no time. A lock held by another game for more than a few seconds
  // costs one line and keeps the time for the next clear or finish(); a lock file that is no regular
  // file, or a file that is there but cannot be read, costs a line and is left alone for the run; a
  // run that writes no files (one played back) reads but never writes; a write that fails costs one
  // line the first time in a run.
  static Clear cleared(const std::string& level, unsigned ms, std::ostream& errors);
  // At the end of the run: the times kept back by a held lock written, or said lost on one line.
  static void finish(std::ostream& errors);
};

}  // namespace drennik
