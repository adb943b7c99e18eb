// util.h: small screen helpers shared by the game: 2D overlay, bars, screenshots, mouse grab, colour blends.
#pragma once

#include <ostream>
#include <string>

#include "math/c3_tpl.h"

namespace drennik {

// Reports one pending OpenGL error as a "GL_ERROR: " line on standard error.
void error();

// Drawing in window pixels: origin top left, y down. Pass (0, 0) for the window size.
void ortho2d(float w, float h);
// Leaves the overlay; turns lighting and the depth test on again.
void ortho2d_off();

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

void bar(C3_tpl<int> pos, C3_tpl<int> size);
void crosshair();

void lockmouse();
void unlockmouse();
void togglemouselock();
bool ismouselocked();

C3_tpl<int> interpolate(C3_tpl<int> a, C3_tpl<int> b, int percent);
C3_tpl<int> interpolate(C3_tpl<int> a, C3_tpl<int> b, int total, int t);

}  // namespace drennik

// x, y and z with the stream's default format, single blanks between, no line end.
// It sits beside C3_tpl in the global namespace so that lookup always finds it.
std::ostream& operator<<(std::ostream& out, C3_tpl<float> v);
