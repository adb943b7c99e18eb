// demo_writer.cpp: the header at once, then the passes' lines a second at a time, the end line last.
#include "app/demo/demo_writer.h"

#include "base/savefile.h"

namespace drennik {

namespace {
// A second of lines, even at a thousand frames with their motion: larger than that, and they go early.
constexpr std::size_t buffer_size = 1 << 18;
constexpr std::uint32_t flush_ms = 1000;
}  // namespace

bool Demowriter::open(const std::string& path, const Demo& header, std::string& why) {
  // Looked at before the run, not after it: the player hears at once that it will not be kept.
  if (!Savefile::check_target(path, why)) return false;
  // No larger than a playback reads.
  if (!file.open(path, Demo::largest_file)) {
    why = file.busy() ? "another game is recording into " + file.part_path()
                      : file.part_path() + " is there and is not a regular file";
    return false;
  }
  buffer.clear();
  buffer.reserve(buffer_size);
  const std::string text = header.header_text();
  put(text.data(), text.size());
  flushed_ms = 0;
  return flush();
}

void Demowriter::event(const Demoevent& event) {
  char line[demo_line_max];
  put(line, format_event(event, line));
}

bool Demowriter::frame(const Demopass& pass, std::uint32_t now_ms) {
  char line[demo_line_max];
  put(line, format_frame(pass, line));
  if (now_ms - flushed_ms < flush_ms) return !file.failed();
  flushed_ms = now_ms;
  return flush();
}

bool Demowriter::finish(const std::string& final_line) {
  if (!file.is_open()) return false;
  const std::string text = "end " + final_line + "\n";
  put(text.data(), text.size());
  return flush() && file.finish();
}

void Demowriter::put(const char* text, std::size_t size) {
  if (!file.is_open()) return;
  if (buffer.size() + size > buffer_size) flush();
  buffer.insert(buffer.end(), text, text + size);
}

bool Demowriter::flush() {
  const bool written = file.append(buffer.data(), buffer.size());
  buffer.clear();
  return written;
}

}  // namespace drennik
