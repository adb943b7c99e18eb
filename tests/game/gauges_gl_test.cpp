// gauges_gl_test.cpp: the time and health bars and the bump flash, read back from real frames.
#include <gtest/gtest.h>

#include "base/tweak.h"
#include "game/energy.h"
#include "game/timeleft.h"
#include "support/gl_fixture.h"
#include "present/overlay.h"
#include "support/text_frame.h"

namespace drennik {
namespace {

// Draws the countdown and health gauges into a black window, reads the pixels back and counts
// exact colours, so a bar that is one pixel off fails. The fixture pairs the projection calls
// around each test. A gauge gets colour, scale and place through dim, moves on through tick and is
// then drawn; only_rectangle or single pixel probes judge the frame.
const C3_tpl<int> red(250, 0, 0);
const C3_tpl<int> green(0, 250, 0);
const C3_tpl<int> black(0, 0, 0);
// The x scale is multiplied by the percentage, so 37 percent becomes a bar 37 pixels wide and 5
// high.
const C3_tpl<float> bar_scale(1, 5, 1);

class GaugeFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    testgl::clear(0, 0, 0);
    ortho2d(0, 0);
  }
  void TearDown() override { ortho2d_off(); }
  // Restarts the frame between table rows. The projection is ended first so that ortho2d and
  // ortho2d_off stay paired and TearDown has one left to undo.
  static void fresh() {
    ortho2d_off();
    testgl::clear(0, 0, 0);
    ortho2d(0, 0);
  }
};

// Empty when exactly the rectangle (x, y, w, h) of the window is in colour c.
std::string only_rectangle(int x, int y, int w, int h, C3_tpl<int> c) {
  const textframe::Frame all = textframe::grab(0, 0, testgl::width, testgl::height);
  int inside = 0;
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px) inside += all.at(px, py) == c;
  const int total = textframe::count(all, c);
  // Both counts are needed: the first finds holes in the box, the second finds pixels outside it.
  // A bar 100 wide where 99 by 5 is expected gives 495 inside but 500 in all.
  if (inside == w * h && total == w * h) return "";
  return "inside " + std::to_string(inside) + " of " + std::to_string(w * h) + ", in all " +
         std::to_string(total);
}

TEST_F(GaugeFrame, TimeBarIsOnePixelPerPercentLeftAtTenTen) {
  struct Case {
    unsigned elapsed;
    int width;
  };
  // One percent of the 90000 total is 900 ticks, and a started percent counts in full: 900 elapsed
  // leaves exactly 99, while 89999 leaves one tick and still one pixel.
  const Case cases[] = {{0, 100}, {899, 100}, {900, 99}, {45000, 50}, {89999, 1}};
  for (const Case& c : cases) {
    fresh();
    Timeleft time(static_cast<unsigned>(Tweak::timeleft_i()));
    time.dim(red, bar_scale, C3_tpl<float>(10, 10, 0));
    time.tick(c.elapsed);
    time.draw();
    EXPECT_EQ(only_rectangle(10, 10, c.width, 5, red), "") << c.elapsed;
  }
}

TEST_F(GaugeFrame, ARunOutCountdownDrawsNothing) {
  for (unsigned total : {0u, 90000u}) {
    fresh();
    Timeleft time(total);
    time.dim(red, bar_scale, C3_tpl<float>(10, 10, 0));
    time.tick(total);
    time.draw();
    // Counting black over the whole window catches a stray pixel of any colour, not just a red
    // one.
    EXPECT_EQ(textframe::count(textframe::grab(0, 0, testgl::width, testgl::height), black),
              testgl::width * testgl::height)
        << total;
  }
}

TEST_F(GaugeFrame, OnlyTheLowEightBitsOfTheColourCount) {
  Timeleft time(100);
  // The low eight bits of 506, 512 and -249 are 250, 0 and 7. A full 100 percent at scale 2 gives
  // the width of 200.
  time.dim(C3_tpl<int>(250 + 256, 512, -256 + 7), C3_tpl<float>(2, 3, 1), C3_tpl<float>(40, 50, 0));
  time.draw();
  EXPECT_EQ(only_rectangle(40, 50, 200, 3, C3_tpl<int>(250, 0, 7)), "");
}

TEST_F(GaugeFrame, HealthBarAfterTheFlashIsOnePixelPerPoint) {
  struct Case {
    unsigned loss;
    int width;
  };
  const Case cases[] = {{0, 100}, {2, 98}, {63, 37}, {99, 1}};
  for (const Case& c : cases) {
    fresh();
    Energy health(100, 0);
    health.dim(green, bar_scale, C3_tpl<float>(10, 30, 0));
    if (c.loss) health.reduce(c.loss);
    health.tick(1000);
    health.draw();
    EXPECT_EQ(only_rectangle(10, 30, c.width, 5, green), "") << c.loss;
    EXPECT_EQ(textframe::count(textframe::grab(0, 0, testgl::width, testgl::height), red), 0);
  }
}

TEST_F(GaugeFrame, ABumpFlashesTwoRedBarsBesideTheCentre) {
  Energy health(100, 0);
  health.dim(green, bar_scale, C3_tpl<float>(10, 30, 0));
  // Ends the flash that runs from construction, so the red below can come from the loss alone.
  health.tick(5000);
  health.reduce(Tweak::collisioncost_i());
  health.tick(999);
  health.draw();
  // Centre (400, 300): bars from x 200 and x 450, 150 x 40, from y 280; a 100-pixel gap.
  const textframe::Frame all = textframe::grab(0, 0, testgl::width, testgl::height);
  EXPECT_EQ(textframe::count(all, red), 2 * 150 * 40);
  for (int y : {280, 300, 319}) {
    for (int x : {200, 349, 450, 599}) EXPECT_EQ(all.at(x, y), red) << x << "," << y;
    for (int x : {199, 350, 399, 449, 600}) EXPECT_EQ(all.at(x, y), black) << x << "," << y;
  }
  for (int x : {200, 599}) {
    EXPECT_EQ(all.at(x, 279), black);
    EXPECT_EQ(all.at(x, 320), black);
  }
  EXPECT_EQ(textframe::count(all, green), 98 * 5);
  // The bar starts at x 10 and is 98 wide after a loss of 2, so 107 is its last column.
  EXPECT_EQ(all.at(10 + 97, 34), green);
  EXPECT_EQ(all.at(10 + 98, 34), black);

  fresh();
  health.tick(1);
  health.draw();
  EXPECT_EQ(only_rectangle(10, 30, 98, 5, green), "");
}

TEST_F(GaugeFrame, AnEmptyGaugeStillFlashesButDrawsNoBar) {
  Energy health(100, 0);
  health.dim(green, bar_scale, C3_tpl<float>(10, 30, 0));
  health.reduce(500);
  health.draw();
  const textframe::Frame all = textframe::grab(0, 0, testgl::width, testgl::height);
  EXPECT_EQ(textframe::count(all, green), 0);
  EXPECT_EQ(textframe::count(all, red), 2 * 150 * 40);
}

TEST_F(GaugeFrame, TheFlashFollowsTheWindowCentre) {
  // Resized before fresh so that the projection is set up again under the new size.
  testgl::window(640, 480);
  fresh();
  Energy health(100, 0);
  health.draw();
  const textframe::Frame all = textframe::grab(0, 0, 640, 480);
  // The size is put back for the tests that follow; the checks below read the frame already
  // grabbed.
  testgl::window(testgl::width, testgl::height);
  // Centre (320, 240): bars from x 120 and x 370, from y 220.
  EXPECT_EQ(textframe::count(all, red), 2 * 150 * 40);
  EXPECT_EQ(all.at(120, 220), red);
  EXPECT_EQ(all.at(119, 220), black);
  EXPECT_EQ(all.at(269, 259), red);
  EXPECT_EQ(all.at(270, 259), black);
  EXPECT_EQ(all.at(370, 220), red);
  EXPECT_EQ(all.at(519, 259), red);
  EXPECT_EQ(all.at(520, 259), black);
}

TEST_F(GaugeFrame, DrawingLeavesTheModelViewAsItWas) {
  Timeleft time(100);
  time.dim(red, C3_tpl<float>(3, 4, 5), C3_tpl<float>(7, 8, 0));
  Energy health(100, 0);
  health.dim(green, C3_tpl<float>(3, 4, 5), C3_tpl<float>(7, 8, 0));
  GLfloat before[16], after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  time.draw();
  health.draw();
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << i;
}

}  // namespace
}  // namespace drennik
