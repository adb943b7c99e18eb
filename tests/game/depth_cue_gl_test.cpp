// depth_cue_gl_test.cpp: far sparks dim toward black, near ones and the blue outside stay as they were.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/playclock.h"
#include "game/game.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"
#include "world/map.h"

namespace drennik {
namespace {

struct Rgb {
  int r, g, b;
  // Every spark colour is bright in red or green; the blue outside is in neither.
  int spark() const { return std::max(r, g); }
  // Not darker than o, and brighter by a few steps at most (the fogged pass rounds its own way).
  bool as_bright_as(const Rgb& o) const {
    auto close = [](int a, int b) { return a >= b - 1 && a <= b + 16; };
    return close(r, o.r) && close(g, o.g) && close(b, o.b);
  }
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

using Frame = std::vector<Rgb>;  // rows from the top

// One real frame of the game, drawn with the cue on or off; the setting is put back after.
Frame drawn(Game& game, bool cue) {
  const bool before = Config::depth_cue();
  Config::set_depth_cue(cue);
  gametest::game_view();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  game.draw();
  Config::set_depth_cue(before);
  std::vector<unsigned char> rgb(static_cast<size_t>(testgl::width) * testgl::height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, testgl::width, testgl::height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  Frame frame(static_cast<size_t>(testgl::width) * testgl::height);
  for (int y = 0; y < testgl::height; ++y)
    for (int x = 0; x < testgl::width; ++x) {
      const unsigned char* p = &rgb[(static_cast<size_t>(testgl::height - 1 - y) * testgl::width + x) * 3];
      frame[static_cast<size_t>(y) * testgl::width + x] = {p[0], p[1], p[2]};
    }
  return frame;
}

// The brightest spark in the rows top..bottom (the gauges stay out).
int brightest(const Frame& frame, int top, int bottom) {
  int most = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < testgl::width; ++x) most = std::max(most, frame[y * testgl::width + x].spark());
  return most;
}

class DepthCue : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/drennik_cue_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    // One solid eighth at the origin: its face z = 40 looks north into the empty cube.
    const char level[] = {1, 2, 3, 3, 3, 3, 3, 3, 3};
    std::ofstream(dir + "/save", std::ios::binary).write(level, sizeof level);
    auto sixth = gametest::game_at(6);
    Map::set_path(dir + "/");
    game = std::make_unique<Game>(sixth.get(), DIFFI_NORMAL);
    game->tick(1000);  // the new gauge's flash is over
    ASSERT_FALSE(game->get_energy().flashing());
    // One instant of the clock of play for births and both frames: no spark fades between the two.
    Playclock::drive(100000);
    Playclock::frame();
    for (int i = 0; i < 6000; ++i) game->addparticle();
  }
  void TearDown() override {
    Playclock::reset();
    game.reset();
    gametest::use_shipped_levels();
    std::system(("rm -rf " + dir).c_str());
  }
  // The probe at distance units south of the face, looking at it.
  void look_from(float distance) {
    game->get_player()->set_pos(C3_tpl<float>(20, 30, 40 + distance));
    game->get_player()->get_position().set_rotation(C3_tpl<float>(0, 0, 0));
  }
  std::string dir;
  std::unique_ptr<Game> game;
};

// Sparks 2 units away (all of those in view nearer than 8) look as they did without the cue, in sum
// as bright to a hundredth.
TEST_F(DepthCue, NearSparksAreAsBrightAsWithout) {
  look_from(2);
  const Frame cue = drawn(*game, true), flat = drawn(*game, false);
  EXPECT_GT(brightest(flat, 50, testgl::height - 1), 200) << "sparks in view";
  int differ = 0;
  for (size_t i = 0; i < cue.size(); ++i)
    if (!cue[i].as_bright_as(flat[i])) {
      if (differ++ < 5)
        ADD_FAILURE() << i % testgl::width << ", " << i / testgl::width << ": " << cue[i].r << " " << cue[i].g
                      << " " << cue[i].b << " without " << flat[i].r << " " << flat[i].g << " " << flat[i].b;
    }
  EXPECT_EQ(differ, 0);
  long sum_cue = 0, sum_flat = 0;
  for (size_t i = 0; i < cue.size(); ++i) {
    sum_cue += cue[i].spark();
    sum_flat += flat[i].spark();
  }
  EXPECT_NEAR(static_cast<double>(sum_cue) / static_cast<double>(sum_flat), 1.0, 0.01);
}

// From 20 and 35 units away the same face's sparks are dimmed, the farther the more, to about the
// share of the way from 8 to 45 units still left; the black of the face and the blue of the open
// cube above it are the same either way.
TEST_F(DepthCue, FarSparksDimAndTheOutsideStaysBlue) {
  struct Case {
    float distance;
    float most, least;  // the brightest spark's share of its brightness without the cue
  };
  const Case cases[] = {{20, 0.72f, 0.5f}, {35, 0.32f, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    look_from(c.distance);
    const Frame cue = drawn(*game, true), flat = drawn(*game, false);
    // The face's upper edge (y = 40) lies 10 units above the eye: the rows over it show the open cube.
    const int sky_rows = 60;
    const Rgb sky = flat[(sky_rows / 2) * testgl::width + testgl::width / 2];
    EXPECT_GT(sky.b, 100) << "the clear colour is blue";
    EXPECT_LT(sky.r, sky.b / 4);
    long black_flat = 0, black_cue = 0;
    // Right of the gauges.
    for (int y = 0; y < sky_rows; ++y)
      for (int x = 120; x < testgl::width; ++x) {
        EXPECT_EQ(cue[y * testgl::width + x], sky) << x << ", " << y;
        if (!(cue[y * testgl::width + x] == sky)) return;
      }
    for (size_t i = 0; i < flat.size(); ++i) {
      black_flat += flat[i] == Rgb{0, 0, 0};
      black_cue += cue[i] == Rgb{0, 0, 0};
    }
    EXPECT_GT(black_flat, 30000) << "the face is black between its sparks";
    EXPECT_GE(black_cue, black_flat - black_flat / 1000) << "nothing black turned lighter but a spark's rim";
    const float share = static_cast<float>(brightest(cue, 300, testgl::height - 1)) /
                        static_cast<float>(brightest(flat, 300, testgl::height - 1));
    EXPECT_LE(share, c.most);
    EXPECT_GE(share, c.least);
  }
}

}  // namespace
}  // namespace drennik
