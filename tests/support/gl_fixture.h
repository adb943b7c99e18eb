// gl_fixture.h: one real SDL window with an OpenGL context for a whole test program, and pixel read-back.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>

#include "math/c3_tpl.h"

namespace testgl {

constexpr int width = 800;
constexpr int height = 600;

// Opens (once) or resizes the test window; the fixture opens 800 x 600 before any test.
void window(int w, int h);

// A colour read back from the back buffer at OpenGL row y (0 is the bottom row).
C3_tpl<int> pixel(int x, int y);
// The same with y counted from the top of the window, as a player sees it.
C3_tpl<int> pixel_top(int x, int y_from_top);
// Depth value under a pixel (OpenGL rows).
std::uint32_t depth(int x, int y);

// Clears colour and depth to the given clear colour and resets both matrices.
void clear(float r, float g, float b);

// Directory of the sources, for the shipped data.
std::string source_dir();

}  // namespace testgl
