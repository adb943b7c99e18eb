// frame_file.h: the tools' pictures: the window's last drawn frame written to a BMP file.
#pragma once

#include <fstream>
#include <string>

#include "app/main.h"
#include "present/screenshot.h"

namespace mediatools {

// The frame in the back buffer as a BMP at file; false when it could not be made or written.
inline bool save_frame(const std::string& file) {
  std::string bmp;
  if (!drennik::screenshot_bmp(drennik::screen->w, drennik::screen->h, &bmp)) return false;
  std::ofstream out(file, std::ios::binary);
  out.write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
  return static_cast<bool>(out);
}

}  // namespace mediatools
