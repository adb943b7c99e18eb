// demo_fuzz.cpp: any bytes as a demo file: no crash, and what the reader takes writes back as the same bytes
// (up to the cut, for a run that never ended).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/demo/demo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  drennik::Demo demo;
  std::string error;
  if (!demo.parse(bytes, error)) {
    if (error.empty()) std::abort();
    return 0;
  }

  // Every pass holds events that are there, in order, no more than a frame can, and only the last may
  // lack its frame (never in a cut run, which keeps whole frames only).
  std::size_t next = 0;
  for (std::size_t i = 0; i < demo.passes.size(); ++i) {
    const drennik::Demopass& pass = demo.passes[i];
    if (pass.first != next || pass.first + pass.count > demo.events.size() || pass.count > 4096) std::abort();
    if (!pass.framed && (demo.cut || i + 1 != demo.passes.size())) std::abort();
    next = pass.first + pass.count;
  }
  if (next != demo.events.size() || (demo.cut && (demo.passes.empty() || !demo.final_line.empty())))
    std::abort();

  // Written out again through the recorder's own lines, the file is what was read.
  std::string again = demo.header_text();
  char line[drennik::demo_line_max];
  for (const drennik::Demopass& pass : demo.passes) {
    for (std::uint32_t e = 0; e < pass.count; ++e)
      again.append(line, drennik::format_event(demo.events[pass.first + e], line));
    if (pass.framed) again.append(line, drennik::format_frame(pass, line));
  }
  // A cut run is what the file holds up to the cut.
  if (demo.cut) {
    if (bytes.compare(0, again.size(), again) != 0) std::abort();
    return 0;
  }
  again += "end " + demo.final_line + "\n";
  if (again != bytes) std::abort();
  return 0;
}
