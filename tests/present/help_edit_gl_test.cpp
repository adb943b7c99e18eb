// help_edit_gl_test.cpp: the editor's help, a line longer than the game's, stands whole in the window.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "present/font_ogl.h"
#include "present/help.h"
#include "present/overlay.h"
#include "support/gl_fixture.h"

namespace drennik {
namespace {

// White text pixels in the rows from top to bottom (counted from the top of a window h high).
int whites(int w, int h, int top, int bottom) {
  const int rows = bottom - top + 1;
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * rows * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, h - 1 - bottom, w, rows, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  int n = 0;
  for (size_t i = 0; i < rgb.size(); i += 3)
    if (rgb[i] == 250 && rgb[i + 1] == 250 && rgb[i + 2] == 250) ++n;
  return n;
}

// At 800 x 600 the editor's nine lines of keys (F5 among them) would run past the bottom edge from
// the game's 115 pixels above it: the block rises until its last line is in the window.
TEST(EditorHelp, TheKeysBlockEndsInsideTheWindow) {
  for (const int h : {480, 600}) {
    const int w = h * 4 / 3;
    testgl::window(w, h);
    Font_ogl::genlist();
    testgl::clear(0, 0, 0);
    ortho2d(0, 0);
    Help::controls();
    ortho2d_off();
    ASSERT_GE(Help::controls_lines().size(), 9u) << "the editor's help names F5";
    EXPECT_EQ(whites(w, h, h - 2, h - 1), 0) << "a line cut by the bottom edge, " << h << " high";
    EXPECT_GT(whites(w, h, h - 14, h - 1), 20) << "the last line shows, " << h << " high";
  }
  testgl::window(testgl::width, testgl::height);
}

}  // namespace
}  // namespace drennik
