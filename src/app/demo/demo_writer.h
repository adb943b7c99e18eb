// demo_writer.h: writes a run as it is played, the way saves are written: into a fresh file that
// replaces the target only once the run has ended and everything is on disk.
#pragma once

#include <string>
#include <vector>

#include "app/demo/demo.h"
#include "base/savefile.h"

namespace drennik {

class Demowriter {
 public:
  // Starts the file with header's header lines (its events and passes are not read); false when
  // the file cannot be made.
  bool open(const std::string& path, const Demo& header);
  bool is_open() const { return file.is_open(); }
  void event(const Demoevent& event);
  // Ends a pass with its frame (pass.first and pass.count are not read).
  void frame(const Demopass& pass);
  // Writes the end line and puts the file in place; false when any write failed.
  bool finish(const std::string& final_line);

 private:
  void put(const char* text, std::size_t size);
  void flush();

  Savefile file;
  // Lines gather here and go to the file in large writes; its storage is reserved once.
  std::vector<char> buffer;
};

}  // namespace drennik
