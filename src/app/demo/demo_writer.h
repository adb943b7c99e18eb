// demo_writer.h: writes a run as it is played: into FILE.part each second or so, in whole frames,
// renamed to FILE once the run has ended and everything is on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/demo/demo.h"
#include "base/partfile.h"

namespace drennik {

class Demowriter {
 public:
  // Starts FILE.part with header's header lines (its events and passes are not read); false, with
  // the reason in why, when FILE could not be written (no name, not a regular file, its folder, a full
  // disk) or FILE.part cannot be made.
  bool open(const std::string& path, const Demo& header, std::string& why);
  bool is_open() const { return file.is_open(); }
  void event(const Demoevent& event);
  // Ends a pass with its frame (pass.first and pass.count are not read); now_ms is a wall clock in
  // milliseconds: the frames gathered go to the disk once a second of it has passed. False when that
  // write failed (the file keeps the frames before it, and takes no more).
  bool frame(const Demopass& pass, std::uint32_t now_ms);
  // Writes the end line and puts the file in place; false when any write failed (FILE.part then keeps
  // what was written whole).
  bool finish(const std::string& final_line);
  const std::string& part_path() const { return file.part_path(); }
  // The run reached the size a playback reads at most, and the rest went unrecorded.
  bool too_large() const { return file.too_large(); }
  // FILE.part is there and holds this run.
  bool kept() const { return file.kept(); }

 private:
  void put(const char* text, std::size_t size);
  bool flush();

  Partfile file;
  // Lines gather here and go to the file a second at a time; its storage is reserved once.
  std::vector<char> buffer;
  std::uint32_t flushed_ms = 0;
};

}  // namespace drennik
