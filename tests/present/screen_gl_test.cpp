// screen_gl_test.cpp: screenshots and the 2D overlay, checked in a real window.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "present/overlay.h"
#include "present/screenshot.h"
#include "support/dir_listing.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/gl_fixture.h"

using namespace drennik;

namespace {

// Red top row band, blue bottom band, green in between, drawn in window pixels.
void draw_known_picture() {
  testgl::clear(0, 1, 0);
  ortho2d(0, 0);
  glColor3ub(255, 0, 0);
  bar({0, 0, 0}, {800, 10, 0});
  glColor3ub(0, 0, 255);
  // The second argument is a size, not a far corner: 10 rows from 590 cover 590 to 599, the last
  // of the 600-row window the screenshot tests capture.
  bar({0, 590, 0}, {800, 10, 0});
  ortho2d_off();
}

C3_tpl<int> bmp_pixel(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  SDL_LockSurface(s);
  // Rows are stepped by pitch, since SDL may pad a row beyond its width times the bytes per pixel.
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 value = 0;
  // Copies only the pixel's own bytes into a zeroed value: a whole Uint32 read from a 3-byte pixel
  // could be misaligned and run past the last pixel.
  memcpy(&value, p, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

}  // namespace

TEST(Screenshot, FileIsTheFrameRightWayUp) {
  draw_known_picture();
  // glGetError hands back one recorded error a call, so it is called until none is left; an error
  // from the drawing would otherwise be blamed on screenshot() below.
  while (glGetError() != GL_NO_ERROR) {
  }
  ASSERT_TRUE(screenshot(800, 600, 12));
  // The game prints every GL error of a frame: taking the picture must raise none, whatever SDL drew into.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  SDL_Surface* loaded = SDL_LoadBMP("drennik_screenshot_12.bmp");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 800);
  EXPECT_EQ(loaded->h, 600);
  // The top is red and the bottom blue, so a picture saved upside down, as GL's bottom-up rows
  // would give, fails here, and so does one with red and blue swapped.
  EXPECT_EQ(bmp_pixel(loaded, 5, 0), (C3_tpl<int>{255, 0, 0}));
  EXPECT_EQ(bmp_pixel(loaded, 400, 300), (C3_tpl<int>{0, 255, 0}));
  EXPECT_EQ(bmp_pixel(loaded, 799, 599), (C3_tpl<int>{0, 0, 255}));
  SDL_FreeSurface(loaded);
  std::remove("drennik_screenshot_12.bmp");
}

TEST(Screenshot, FrameZeroIsNamedAfterTheClock) {
  draw_known_picture();
  // The clock may tick during the call, so the file may bear any second from before to after: with
  // 100 and 101, both names are tried.
  time_t before = time(nullptr);
  ASSERT_TRUE(screenshot(800, 600, 0));
  time_t after = time(nullptr);
  bool found = false;
  for (time_t t = before; t <= after; ++t) {
    std::string name = "drennik_screenshot_" + std::to_string(t) + ".bmp";
    if (access(name.c_str(), F_OK) == 0) {
      found = true;
      std::remove(name.c_str());
    }
  }
  EXPECT_TRUE(found);
}

// Two pictures of one second: the second gets a name of its own, the first stays as it was.
TEST(Screenshot, APictureNeverReplacesAnother) {
  draw_known_picture();
  ASSERT_TRUE(screenshot(800, 600, 7));
  const std::string first = testdir::read_file("drennik_screenshot_7.bmp");
  // White now, so the later files can be told from the first, whose centre is green.
  testgl::clear(1, 1, 1);
  ASSERT_TRUE(screenshot(800, 600, 7));
  ASSERT_TRUE(screenshot(800, 600, 7));
  EXPECT_EQ(testdir::read_file("drennik_screenshot_7.bmp"), first);
  for (const char* name : {"drennik_screenshot_7_1.bmp", "drennik_screenshot_7_2.bmp"}) {
    SCOPED_TRACE(name);
    SDL_Surface* loaded = SDL_LoadBMP(name);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(bmp_pixel(loaded, 400, 300), (C3_tpl<int>{255, 255, 255}));
    SDL_FreeSurface(loaded);
  }
  for (const char* name :
       {"drennik_screenshot_7.bmp", "drennik_screenshot_7_1.bmp", "drennik_screenshot_7_2.bmp"})
    std::remove(name);
}

TEST(Screenshot, AFullDiskIsSaidAndLeavesNoFile) {
  char dir[] = "/tmp/drennik_full_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  {
    // The inner block ends full's life before the rmdir below, which cannot remove a directory
    // that is still a mount point.
    testdir::Fulldisk full(dir);
    if (!full.ready()) GTEST_SKIP() << "only root may mount the small file system this test fills";
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // screenshot() takes no path and its files land in the working directory, so the test moves
    // onto the full disk.
    ASSERT_EQ(chdir(dir), 0);
    draw_known_picture();
    std::string why;
    EXPECT_FALSE(screenshot(800, 600, 9, &why));
    EXPECT_EQ(why, "drennik_screenshot_9.bmp: the disk is full");
    why.clear();
    // Given 4, it tries picture 5, as the message shows, and on failure returns 4 unchanged.
    EXPECT_EQ(capture_screenshot(800, 600, 4, &why), 4u);
    EXPECT_EQ(why, "drennik_screenshot_5.bmp: the disk is full");
    EXPECT_EQ(testdir::listing("."), "filler");
    ASSERT_EQ(chdir(previous), 0);
  }
  rmdir(dir);
}

TEST(Screenshot, UnwritableDirectoryWritesNothingAndGoesOn) {
  // Nobody can create files in /proc, root included.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir("/proc"), 0);
  draw_known_picture();
  EXPECT_FALSE(screenshot(800, 600, 3));
  EXPECT_NE(access("drennik_screenshot_3.bmp", F_OK), 0);
  ASSERT_EQ(chdir(previous), 0);
  // The program goes on: the next picture in a writable place is whole.
  ASSERT_TRUE(screenshot(800, 600, 4));
  SDL_Surface* loaded = SDL_LoadBMP("drennik_screenshot_4.bmp");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(bmp_pixel(loaded, 5, 0), (C3_tpl<int>{255, 0, 0}));
  SDL_FreeSurface(loaded);
  std::remove("drennik_screenshot_4.bmp");
}

TEST(Ortho2d, LeavesMatricesAsTheyWereAndTurnsLightingAndDepthOn) {
  testgl::clear(0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  // Gives both matrices contents of their own, so one merely reset to identity by ortho2d_off()
  // would not match.
  glTranslatef(1, 2, 3);
  glMatrixMode(GL_MODELVIEW);
  glRotatef(30, 0, 1, 0);
  // Both start disabled, so finding them enabled at the end shows that ortho2d_off() turns them on
  // rather than restoring what was there.
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  GLfloat projection_before[16], modelview_before[16], projection_after[16], modelview_after[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection_before);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview_before);

  ortho2d(0, 0);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  ortho2d_off();

  glGetFloatv(GL_PROJECTION_MATRIX, projection_after);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview_after);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(projection_before[i], projection_after[i]);
    EXPECT_EQ(modelview_before[i], modelview_after[i]);
  }
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  glDisable(GL_LIGHTING);
}

TEST(Bar, FillsExactlyItsPixels) {
  testgl::clear(0, 0, 0);
  ortho2d(0, 0);
  glColor3ub(250, 0, 0);
  bar({10, 10, 0}, {100, 5, 0});
  ortho2d_off();
  glDisable(GL_LIGHTING);
  // From 10, a width of 100 ends at pixel 109 and a height of 5 at 14: two opposite corners are
  // filled, and pixels one step right, below and left stay black.
  EXPECT_EQ(testgl::pixel_top(10, 10), (C3_tpl<int>{250, 0, 0}));
  EXPECT_EQ(testgl::pixel_top(109, 14), (C3_tpl<int>{250, 0, 0}));
  EXPECT_EQ(testgl::pixel_top(110, 10), (C3_tpl<int>{0, 0, 0}));
  EXPECT_EQ(testgl::pixel_top(10, 15), (C3_tpl<int>{0, 0, 0}));
  EXPECT_EQ(testgl::pixel_top(9, 12), (C3_tpl<int>{0, 0, 0}));
}
