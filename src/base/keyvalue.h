// keyvalue.h: the plain "key = value" lines the player's own files are made of, and their numbers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace drennik {

struct Keyvalue {
  // Splits one line (its end of line already gone) into a trimmed key and value; a '#' after the "="
  // starts a comment that is no part of the value. False for a line that holds no "=", or nothing on
  // one side of it.
  static bool split(const std::string& line, std::string& key, std::string& value);
  // True for a line with nothing to read: blank, or a comment starting with '#'.
  static bool blank(const std::string& line);
  // A plain decimal number with at most places digits after the point ("12", "12.5", "0.125"), as a
  // whole number of its smallest units: "12.5" with 3 places is 12500. False for anything else.
  static bool decimal(const std::string& text, int places, std::uint64_t& units);
  // units written back with as few decimals as it needs: 12500 with 3 places is "12.5".
  static std::string format(std::uint64_t units, int places);
  // A line of the file name that the game cannot use, told on errors as
  // "drennik: name:number: line skipped: ..." and quoted short and printable (it may be binary).
  static void skipped(std::ostream& errors, const std::string& name, int number, const std::string& line);
  // The file's bytes with every line of key (damaged or not) made "key = value", its trailing comment
  // kept, and every other line (comments, other keys, anything) as it was; a line is added at the end
  // when none held key.
  static std::string rewrite(const std::string& bytes, const std::string& key, const std::string& value);
};

}  // namespace drennik
