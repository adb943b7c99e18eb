// demo_writer.cpp: the header at once, then the passes' lines through a buffer, the end line last.
#include "app/demo/demo_writer.h"

namespace drennik {

namespace {
constexpr std::size_t buffer_size = 1 << 16;
}  // namespace

bool Demowriter::open(const std::string& path, const Demo& header) {
  if (!file.open(path)) return false;
  buffer.clear();
  buffer.reserve(buffer_size);
  const std::string text = header.header_text();
  put(text.data(), text.size());
  return true;
}

void Demowriter::event(const Demoevent& event) {
  char line[demo_line_max];
  put(line, format_event(event, line));
}

void Demowriter::frame(const Demopass& pass) {
  char line[demo_line_max];
  put(line, format_frame(pass, line));
}

bool Demowriter::finish(const std::string& final_line) {
  if (!file.is_open()) return false;
  const std::string text = "end " + final_line + "\n";
  put(text.data(), text.size());
  flush();
  return file.finish();
}

void Demowriter::put(const char* text, std::size_t size) {
  if (!file.is_open()) return;
  if (buffer.size() + size > buffer_size) flush();
  buffer.insert(buffer.end(), text, text + size);
}

void Demowriter::flush() {
  file.write(buffer.data(), buffer.size());
  buffer.clear();
}

}  // namespace drennik
