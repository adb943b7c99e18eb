// screenshot.h: the finished frame saved as a BMP in the working directory.
#pragma once

#include <string>

namespace drennik {

// The name a screenshot gets: drennik_screenshot_<n>.bmp, and drennik_screenshot_<n>_<copy>.bmp for
// a later picture of the same number (two in one second).
std::string screenshot_name(unsigned n, unsigned copy = 0);
// Saves the finished frame as a BMP in the working directory. It reads the
// back buffer, so call it before the swap: n is the frame number, 0 for the current time.
// Never replaces anything: a name already taken gets the next copy number. False when nothing could
// be written, with why (the name and the reason) when asked.
bool screenshot(int w, int h, unsigned n, std::string* why = nullptr);
// The finished frame (read from the back buffer) as the bytes of a BMP file; false when it cannot
// be made.
bool screenshot_bmp(int w, int h, std::string* bmp);
// One frame of F11's capture: saved under the first number after `after` that no file has yet, so a
// capture never replaces a file; returns that number, or `after` when nothing could be written
// (with why, as screenshot gives it).
unsigned capture_screenshot(int w, int h, unsigned after, std::string* why = nullptr);

}  // namespace drennik
