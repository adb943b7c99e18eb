// demo.cpp: the demo file's text, line by line, every number range-checked before the game sees it.
#include "app/demo/demo.h"

#include <SDL_keysym.h>

#include <cstdio>
#include <sstream>

#include "base/checksum.h"
#include "base/config.h"
#include "base/keyvalue.h"
#include "base/read_regular.h"
#include "base/sensitivity.h"

namespace drennik {

namespace {

constexpr const char* magic = "drennik demo";
// Far beyond any real run (a level's 90 seconds at a frame a millisecond are a few megabytes), small
// enough that a hostile file cannot make the reader take all the memory there is.
constexpr std::size_t largest_file = Demo::largest_file;
// A real pass holds the events of one frame: SDL's queue holds far fewer. More, and each could be a
// new game: a file could keep the loop in one pass for minutes.
constexpr std::uint32_t largest_pass = 4096;
const char* const too_large = "larger than 64 MB, too large to be a demo";
constexpr std::uint32_t longest_tick_ms = 86400000;
constexpr std::size_t longest_final_line = 400;
// A level of one's own: the longest file name the run keeps of it.
constexpr std::size_t longest_name = 200;

struct Range {
  long long low;
  long long high;
};

// The range of each number of each kind of event, in file order.
struct Eventform {
  char kind;
  int fields;
  Range range[5];
};
const Range any_u16{0, 65535};
const Range any_s16{-32768, 32767};
const Range any_u8{0, 255};
// A window side, as the command line takes it.
const Range side{1, Config::largest_side};
const Eventform event_forms[] = {
    {Demoevent::KEY_DOWN, 3, {{0, SDLK_LAST - 1}, any_u16, any_u16}},
    {Demoevent::KEY_UP, 3, {{0, SDLK_LAST - 1}, any_u16, any_u16}},
    {Demoevent::MOTION, 5, {any_u8, any_u16, any_u16, any_s16, any_s16}},
    {Demoevent::BUTTON_DOWN, 3, {{1, 255}, any_u16, any_u16}},
    {Demoevent::BUTTON_UP, 3, {{1, 255}, any_u16, any_u16}},
    {Demoevent::RESIZE, 2, {side, side}},
    {Demoevent::ACTIVE, 2, {{0, 1}, any_u8}},
    {Demoevent::EXPOSE, 0, {}},
    {Demoevent::QUIT, 0, {}},
    {Demoevent::PAD_DOWN, 1, {any_u8}},
    {Demoevent::PAD_UP, 1, {any_u8}},
};

const Eventform* form_of(char kind) {
  for (const Eventform& form : event_forms)
    if (form.kind == kind) return &form;
  return nullptr;
}

// Reads one line at a time and the blank-separated words of it; every failure names the line.
class Lines {
 public:
  explicit Lines(const std::string& bytes) : text(bytes) {}

  // The next line without its newline; false at the end of the text, and for a last line without
  // a newline (the file was cut off there).
  bool next() {
    if (at >= text.size()) return false;
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    line_start = at;
    line_end = end;
    word = at;
    at = end + 1;
    ++number;
    return true;
  }
  bool done() const { return at >= text.size(); }
  // The rest of the line after the word read last, less the one blank between them.
  std::string rest() const {
    const std::size_t from = word < line_end && text[word] == ' ' ? word + 1 : word;
    return text.substr(from, line_end - from);
  }
  // The next word as a decimal number in range: digits only, a minus sign only when the range
  // allows negatives, single blanks between words.
  bool number_in(Range range, long long& value) {
    if (word >= line_end) return false;
    if (word != line_start) {
      if (text[word] != ' ') return false;
      ++word;
    }
    bool negative = false;
    if (word < line_end && text[word] == '-' && range.low < 0) {
      negative = true;
      ++word;
    }
    const std::size_t digits = word;
    long long magnitude = 0;
    while (word < line_end && text[word] >= '0' && text[word] <= '9') {
      magnitude = magnitude * 10 + (text[word] - '0');
      if (magnitude > 1LL << 40) return false;
      ++word;
    }
    if (word == digits || (word < line_end && text[word] != ' ')) return false;
    // One way to write each number: no leading zeros, no minus zero.
    if (text[digits] == '0' && (word - digits > 1 || negative)) return false;
    value = negative ? -magnitude : magnitude;
    return value >= range.low && value <= range.high;
  }
  // The keyword that starts the line, then the rest read as numbers.
  bool keyword(const char* name) {
    const std::string want = std::string(name) + " ";
    if (text.compare(line_start, want.size(), want) != 0) return false;
    word = line_start + want.size() - 1;
    return true;
  }
  bool at_end() const { return word == line_end; }
  char first() const { return line_start < line_end ? text[line_start] : '\0'; }
  void skip_first() { word = line_start + 1; }
  std::size_t line() const { return number; }

 private:
  const std::string& text;
  std::size_t at = 0;
  std::size_t line_start = 0;
  std::size_t line_end = 0;
  std::size_t word = 0;
  std::size_t number = 0;
};

std::string at_line(const Lines& lines, const std::string& what) {
  return "line " + std::to_string(lines.line()) + ": " + what;
}

bool printable(const std::string& text) {
  for (char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

// A level's file name as the run keeps it: printable and short, whatever the file was called.
std::string kept_name(const std::string& name) {
  std::string kept = name.substr(0, longest_name);
  for (char& c : kept)
    if (c < 0x20 || c > 0x7e) c = '?';
  return kept.empty() ? "?" : kept;
}

std::string hex_of(const std::string& bytes) {
  const char* const digits = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const unsigned char c = static_cast<unsigned char>(byte);
    text += digits[c >> 4];
    text += digits[c & 0xf];
  }
  return text;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The lines of a level of one's own: its name, its start (nine digits: every float back as it was)
// and its tree's checksum and bytes in hex.
std::string own_level_text(const Demo& demo) {
  char start[128];
  std::snprintf(start, sizeof start, "start %.9g %.9g %.9g\n", static_cast<double>(demo.own_start.x),
                static_cast<double>(demo.own_start.y), static_cast<double>(demo.own_start.z));
  return "levelfile " + kept_name(demo.own_name) + "\n" + start + "tree " + checksum_hex(demo.own_tree) +
         " " + hex_of(demo.own_tree) + "\n";
}

}  // namespace

int demoevent_fields(char kind) {
  const Eventform* form = form_of(kind);
  return form ? form->fields : -1;
}

std::string Demo::header_text() const {
  std::ostringstream out;
  out << magic << ' ' << format_version << '\n'
      << "game " << game_version << '\n'
      << "level " << level << '\n'
      << "seed " << seed << '\n'
      << "window " << width << ' ' << height << '\n'
      << "invert " << (invert ? 1 : 0) << '\n'
      << "sensitivity " << Keyvalue::format(sensitivity, Sensitivity::places) << '\n';
  if (names_rules) out << "rules " << (classic ? "classic" : "standard") << '\n';
  if (level == 0) out << own_level_text(*this);
  return out.str();
}

std::size_t format_event(const Demoevent& event, char* out) {
  std::size_t n = 0;
  out[n++] = static_cast<char>(event.kind);
  const int fields = demoevent_fields(event.kind);
  for (int i = 0; i < fields; ++i)
    n += static_cast<std::size_t>(
        std::snprintf(out + n, demo_line_max - n, " %d", static_cast<int>(event.value[i])));
  out[n++] = '\n';
  return n;
}

// The right stick's two numbers only while it turns the view: a run played without a pad is written
// as before it had one.
std::size_t format_frame(const Demopass& pass, char* out) {
  const unsigned tick = pass.tick_ms, clock = pass.clock, held = pass.held;
  const int n = pass.look_x == 0 && pass.look_y == 0
                    ? std::snprintf(out, demo_line_max, "f %u %u %u\n", tick, clock, held)
                    : std::snprintf(out, demo_line_max, "f %u %u %u %d %d\n", tick, clock, held,
                                    static_cast<int>(pass.look_x), static_cast<int>(pass.look_y));
  return static_cast<std::size_t>(n);
}

namespace {

// The first line: the magic words and a format version this game reads.
bool parse_magic(Lines& lines, std::string& error) {
  long long value = 0;
  if (!lines.next() || !lines.keyword(magic)) {
    error = "not a drennik demo";
    return false;
  }
  if (!lines.number_in({0, 1 << 20}, value) || !lines.at_end()) {
    error = at_line(lines, "unreadable format version");
    return false;
  }
  if (value != Demo::format_version) {
    error = "format version " + std::to_string(value) + ", this game reads version " +
            std::to_string(Demo::format_version);
    return false;
  }
  return true;
}

// The next header line, which must be there.
bool next_header_line(Lines& lines, std::string& error) {
  if (lines.next()) return true;
  error = "cut off in its header";
  return false;
}

// The game version the run was recorded with: short printable text.
bool parse_game_version(Lines& lines, Demo& demo, std::string& error) {
  if (!next_header_line(lines, error)) return false;
  if (!lines.keyword("game") || lines.rest().empty() || lines.rest().size() > 32 ||
      !printable(lines.rest())) {
    error = at_line(lines, "no game version");
    return false;
  }
  demo.game_version = lines.rest();
  return true;
}

// The numeric header lines, each a keyword and its numbers in range.
bool parse_fields(Lines& lines, Demo& demo, std::string& error) {
  // name, how many numbers, their range, where they go
  struct Field {
    const char* name;
    Range range;
    long long got[2];
    int count;
  };
  Field fields[] = {
      {"level", {0, 99}, {0, 0}, 1},
      {"seed", {0, 0xffffffffLL}, {0, 0}, 1},
      {"window", side, {0, 0}, 2},
      {"invert", {0, 1}, {0, 0}, 1},
  };
  for (Field& field : fields) {
    if (!next_header_line(lines, error)) return false;
    bool ok = lines.keyword(field.name);
    for (int i = 0; ok && i < field.count; ++i) ok = lines.number_in(field.range, field.got[i]);
    if (!ok || !lines.at_end()) {
      error = at_line(lines, std::string("no readable ") + field.name);
      return false;
    }
  }
  demo.level = static_cast<int>(fields[0].got[0]);
  demo.seed = static_cast<std::uint32_t>(fields[1].got[0]);
  demo.width = static_cast<int>(fields[2].got[0]);
  demo.height = static_cast<int>(fields[2].got[1]);
  demo.invert = fields[3].got[0] != 0;
  return true;
}

// Degrees for 100 pixels, in thousandths, written one way only: "20", "12.5".
bool parse_sensitivity(Lines& lines, Demo& demo, std::string& error) {
  if (!next_header_line(lines, error)) return false;
  std::uint64_t units = 0;
  if (!lines.keyword("sensitivity") || !Keyvalue::decimal(lines.rest(), Sensitivity::places, units) ||
      !Sensitivity::in_range(units) || Keyvalue::format(units, Sensitivity::places) != lines.rest()) {
    error = at_line(lines, "no readable sensitivity");
    return false;
  }
  demo.sensitivity = static_cast<std::uint32_t>(units);
  return true;
}

// The rules the run was played by, a line runs recorded before they could be chosen do not have: those
// were played by the rules as first built.
bool parse_rules(Lines& lines, Demo& demo, std::string& error) {
  Lines ahead = lines;
  demo.classic = true;
  demo.names_rules = false;
  if (!ahead.next() || !ahead.keyword("rules")) return true;
  demo.names_rules = true;
  if (ahead.rest() != "classic" && ahead.rest() != "standard") {
    error = at_line(ahead, "no readable rules");
    return false;
  }
  demo.classic = ahead.rest() == "classic";
  lines.next();
  return true;
}

// A run on a level of one's own holds the level after the sensitivity: its name, its start and its
// tree, whose checksum must hold.
bool parse_own_level(Lines& lines, Demo& demo, std::string& error) {
  if (demo.level != 0) return true;
  if (!next_header_line(lines, error)) return false;
  if (!lines.keyword("levelfile") || lines.rest().empty() || lines.rest().size() > longest_name ||
      !printable(lines.rest())) {
    error = at_line(lines, "no readable level file name");
    return false;
  }
  demo.own_name = lines.rest();
  if (!next_header_line(lines, error)) return false;
  float start[3] = {0, 0, 0};
  char tail = '\0';
  if (!lines.keyword("start") ||
      std::sscanf(lines.rest().c_str(), "%g %g %g%c", &start[0], &start[1], &start[2], &tail) != 3) {
    error = at_line(lines, "no readable start");
    return false;
  }
  demo.own_start = C3_tpl<float>(start[0], start[1], start[2]);
  if (!next_header_line(lines, error)) return false;
  const std::string rest = lines.keyword("tree") ? lines.rest() : std::string();
  if (rest.size() < 18 || rest[16] != ' ' || (rest.size() - 17) % 2 != 0) {
    error = at_line(lines, "no readable level tree");
    return false;
  }
  demo.own_tree.clear();
  demo.own_tree.reserve((rest.size() - 17) / 2);
  for (std::size_t at = 17; at < rest.size(); at += 2) {
    const int high = hex_digit(rest[at]), low = hex_digit(rest[at + 1]);
    if (high < 0 || low < 0) {
      error = at_line(lines, "no readable level tree");
      return false;
    }
    demo.own_tree += static_cast<char>(high * 16 + low);
  }
  if (checksum_hex(demo.own_tree) != rest.substr(0, 16)) {
    error = at_line(lines, "its level is damaged (the tree's checksum differs)");
    return false;
  }
  return true;
}

// A frame line ("f tick clock held", then the pad's right stick while it turns the view: "x y") closes
// the pass being read.
bool parse_frame(Lines& lines, Demopass& pass, std::string& error) {
  long long tick = 0, clock_value = 0, held_keys = 0, look_x = 0, look_y = 0;
  lines.skip_first();
  bool read = lines.number_in({0, longest_tick_ms}, tick) &&
              lines.number_in({0, 0xffffffffLL}, clock_value) && lines.number_in({0, 255}, held_keys);
  // A stick at rest is written without its numbers, and only so.
  if (read && !lines.at_end())
    read =
        lines.number_in(any_s16, look_x) && lines.number_in(any_s16, look_y) && (look_x != 0 || look_y != 0);
  if (!read || !lines.at_end()) {
    error = at_line(lines, "unreadable frame");
    return false;
  }
  pass.framed = true;
  pass.tick_ms = static_cast<std::uint32_t>(tick);
  pass.clock = static_cast<std::uint32_t>(clock_value);
  pass.held = static_cast<std::uint32_t>(held_keys);
  pass.look_x = static_cast<std::int32_t>(look_x);
  pass.look_y = static_cast<std::int32_t>(look_y);
  return true;
}

// An event line: its letter and the numbers its kind carries, each in range.
bool parse_event(Lines& lines, const Eventform& form, Demoevent& event, std::string& error) {
  event.kind = static_cast<Demoevent::Kind>(form.kind);
  lines.skip_first();
  long long value = 0;
  for (int i = 0; i < form.fields; ++i) {
    if (!lines.number_in(form.range[i], value)) {
      error = at_line(lines, "unreadable event");
      return false;
    }
    event.value[i] = static_cast<std::int32_t>(value);
  }
  if (!lines.at_end()) {
    error = at_line(lines, "unreadable event");
    return false;
  }
  return true;
}

// The passes after the header, up to the end line or the end of a cut-off file.
bool parse_body(Lines& lines, Demo& demo, std::string& error) {
  Demopass pass;
  for (;;) {
    if (!lines.next()) {
      // A run that never ended (killed, or its machine gone) plays up to its last whole frame.
      if (demo.passes.empty()) {
        error = "cut off before its first frame";
        return false;
      }
      demo.events.resize(pass.first);
      demo.cut = true;
      return true;
    }
    const char kind = lines.first();
    if (kind == 'f') {
      if (!parse_frame(lines, pass, error)) return false;
      demo.passes.push_back(pass);
      pass = Demopass();
      pass.first = static_cast<std::uint32_t>(demo.events.size());
      continue;
    }
    if (lines.keyword("end")) {
      demo.final_line = lines.rest();
      if (demo.final_line.empty() || demo.final_line.size() > longest_final_line ||
          !printable(demo.final_line)) {
        error = at_line(lines, "unreadable end line");
        return false;
      }
      break;
    }
    const Eventform* form = form_of(kind);
    if (form == nullptr) {
      error = at_line(lines, "neither an event nor a frame");
      return false;
    }
    if (pass.count == largest_pass) {
      error = at_line(lines, "more than " + std::to_string(largest_pass) + " events in one frame");
      return false;
    }
    Demoevent event;
    if (!parse_event(lines, *form, event, error)) return false;
    demo.events.push_back(event);
    ++pass.count;
  }
  // Events after the last frame: the run ended while handling them.
  if (pass.count > 0) demo.passes.push_back(pass);
  if (!lines.done()) {
    error = "more after its end line";
    return false;
  }
  return true;
}

}  // namespace

bool Demo::parse(const std::string& bytes, std::string& error) {
  *this = Demo();
  if (bytes.size() > largest_file) {
    error = too_large;
    return false;
  }
  Lines lines(bytes);
  return parse_magic(lines, error) && parse_game_version(lines, *this, error) &&
         parse_fields(lines, *this, error) && parse_sensitivity(lines, *this, error) &&
         parse_rules(lines, *this, error) && parse_own_level(lines, *this, error) &&
         parse_body(lines, *this, error);
}

bool Demo::load(const std::string& path, std::string& error) {
  std::string bytes;
  switch (read_regular_why(path, &bytes, largest_file)) {
    case Unread::NONE:
      return parse(bytes, error);
    case Unread::NOT_OPENED:
      error = "cannot be opened";
      break;
    case Unread::NOT_REGULAR:
      error = "not a regular file";
      break;
    case Unread::TOO_LARGE:
      error = too_large;
      break;
    case Unread::NOT_READ:
      error = "cannot be read";
      break;
  }
  *this = Demo();
  return false;
}

}  // namespace drennik
