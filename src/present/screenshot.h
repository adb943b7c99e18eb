// screenshot.h: the finished frame saved as a BMP in the working directory.
#pragma once

#include <string>

namespace drennik {

// The name a screenshot gets: drennik_screenshot_<n>.bmp.
std::string screenshot_name(unsigned n);
// Saves the finished frame as a BMP in the working directory. It reads the
// back buffer, so call it before the swap: n is the frame number, 0 for the current time.
// False when nothing could be written. The file is written as saves are (a fresh file, then renamed).
bool screenshot(int w, int h, unsigned n);
// The finished frame (read from the back buffer) as the bytes of a BMP file; false when it cannot
// be made.
bool screenshot_bmp(int w, int h, std::string* bmp);
// One frame of a recording: saved under the first number after `after` that no file has yet, so a
// recording never replaces a file; returns that number, or `after` when nothing could be written.
unsigned record_screenshot(int w, int h, unsigned after);

}  // namespace drennik
