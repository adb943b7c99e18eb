// keyvalue.cpp: trimming, splitting and the strict decimal numbers of the player's own files.
#include "base/keyvalue.h"

#include <ostream>

namespace drennik {

namespace {

// The carriage return counts as space because getline leaves it on lines that end in CR LF.
constexpr const char* spaces = " \t\r";
// Larger numbers than this in a player's file are damage, not settings.
constexpr std::uint64_t largest_units = 1000000000000ull;
// A damaged line is quoted only this far: it may be a whole binary file.
constexpr size_t quoted_length = 60;

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(spaces);
  // Text of spaces alone must stop here: substr() throws when its start is npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// What follows a value: its comment with the blanks before it ("  # mine"), to the line's end; "" for
// none. line holds no end of line.
std::string trailing_comment(const std::string& line, size_t equals) {
  const size_t hash = line.find('#', equals);
  if (hash == std::string::npos) return "";
  const size_t from = line.find_last_not_of(spaces, hash - 1) + 1;
  const size_t to = line.find_last_not_of(spaces);
  return line.substr(from, to - from + 1);
}

}  // namespace

bool Keyvalue::split(const std::string& line, std::string& key, std::string& value) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  key = trim(line.substr(0, equals));
  // No value holds a '#': one after the value starts the line's comment.
  value = trim(line.substr(equals + 1, line.find('#', equals) - equals - 1));
  return !key.empty() && !value.empty();
}

bool Keyvalue::blank(const std::string& line) {
  const std::string text = trim(line);
  return text.empty() || text[0] == '#';
}

bool Keyvalue::decimal(const std::string& text, int places, std::uint64_t& units) {
  std::uint64_t whole = 0;
  std::uint64_t fraction = 0;
  int digits = 0;  // after the point
  bool point = false;
  bool any = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (point) {
        if (++digits > places) return false;
        fraction = fraction * 10 + static_cast<std::uint64_t>(c - '0');
      } else {
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so whole is at most ten times the limit plus 9 before it is
        // refused and cannot wrap, however long the text.
        if (whole > largest_units) return false;
      }
      any = true;
    } else {
      return false;
    }
  }
  // "5." and ".5" are not numbers a person writes here; neither is "".
  if (!any || text.front() == '.' || (point && digits == 0)) return false;
  // Pads the fraction to full places: "12.5" with 3 places has fraction 5 and digits 1, becomes
  // 500, and gives 12 * 1000 + 500 = 12500.
  for (int i = digits; i < places; ++i) fraction *= 10;
  std::uint64_t scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  units = whole * scale + fraction;
  return units <= largest_units;
}

std::string Keyvalue::format(std::uint64_t units, int places) {
  std::uint64_t scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  std::string text = std::to_string(units / scale);
  std::string fraction = std::to_string(units % scale);
  // Puts back the zeros the remainder lost: 12005 with 3 places leaves "5", which becomes "005"
  // and so "12.005". places must be at least 1, as even a remainder of 0 prints one digit.
  fraction.insert(0, static_cast<size_t>(places) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

void Keyvalue::skipped(std::ostream& errors, const std::string& name, int number, const std::string& line) {
  std::string quoted = line.substr(0, quoted_length);
  for (char& c : quoted)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  errors << "drennik: " << name << ":" << number << ": line skipped: " << quoted << std::endl;
}

std::string Keyvalue::rewrite(const std::string& bytes, const std::string& key, const std::string& value) {
  std::string text;
  bool written = false;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    const std::string line = bytes.substr(start, end - start);
    const size_t equals = line.find('=');
    if (!blank(line) && equals != std::string::npos && trim(line.substr(0, equals)) == key) {
      text += key + " = " + value + trailing_comment(line.substr(0, line.find('\n')), equals) + "\n";
      written = true;
    } else {
      text += line;
    }
    start = end;
  }
  if (written) return text;
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + key + " = " + value + "\n";
}

}  // namespace drennik
