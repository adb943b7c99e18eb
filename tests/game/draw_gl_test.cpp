// draw_gl_test.cpp: the frame a level draws: gauges, the bump flash and the messages of each state.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/mouse_grab.h"
#include "present/font_data.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"
#include "support/text_frame.h"

namespace drennik {
namespace {

using gametest::game_at;

const C3_tpl<int> red(250, 0, 0);
const C3_tpl<int> green(0, 250, 0);
const C3_tpl<int> white(250, 250, 250);
const C3_tpl<int> yellow(255, 255, 0);

void frame(Game& game) {
  gametest::game_view();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  game.draw();
}

// Pixels of one colour in the rows top..bottom (counted from the top), whole width.
int count(C3_tpl<int> colour, int top, int bottom) {
  const int rows = bottom - top + 1;
  std::vector<unsigned char> rgb(static_cast<size_t>(testgl::width) * rows * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, testgl::height - 1 - bottom, testgl::width, rows, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  int n = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb[i] == colour.x && rgb[i + 1] == colour.y && rgb[i + 2] == colour.z) ++n;
  }
  return n;
}

TEST(GameDraw, GaugesShowTimeAndHealthLeft) {
  unlockmouse();
  auto game = game_at(1);
  frame(*game);
  // Full bars: 100 pixels from x = 10, 5 rows from y = 10 and y = 30.
  EXPECT_EQ(testgl::pixel_top(10, 10), red);
  EXPECT_EQ(testgl::pixel_top(109, 14), red);
  EXPECT_NE(testgl::pixel_top(110, 12), red);
  EXPECT_NE(testgl::pixel_top(50, 15), red);
  EXPECT_EQ(testgl::pixel_top(10, 30), green);
  EXPECT_EQ(testgl::pixel_top(109, 34), green);
  EXPECT_NE(testgl::pixel_top(110, 32), green);
  EXPECT_EQ(count(red, 10, 14), 500) << "only the time bar is red in its rows";

  for (int i = 0; i < 10; ++i) game->action(ACTION_COLLISION);  // 20 points of health
  game->tick(gametest::unmoved_ms(45000));                      // time left 50 %
  ASSERT_EQ(game->get_state(), STATE_PLAYING);
  frame(*game);
  EXPECT_EQ(testgl::pixel_top(59, 12), red);
  EXPECT_NE(testgl::pixel_top(60, 12), red);
  EXPECT_EQ(testgl::pixel_top(89, 32), green);
  EXPECT_NE(testgl::pixel_top(90, 32), green);
}

TEST(GameDraw, EveryBumpFlashesBesideTheCentre) {
  unlockmouse();
  auto game = game_at(2);
  frame(*game);
  // A new health gauge flashes during its first second.
  EXPECT_EQ(testgl::pixel_top(275, 300), red);
  EXPECT_EQ(testgl::pixel_top(525, 300), red);
  game->tick(1000);
  frame(*game);
  EXPECT_NE(testgl::pixel_top(275, 300), red);
  game->action(ACTION_COLLISION);
  frame(*game);
  EXPECT_EQ(testgl::pixel_top(275, 300), red);
  EXPECT_EQ(testgl::pixel_top(525, 319), red);
  EXPECT_NE(testgl::pixel_top(400, 300), red) << "the gap between the two";
}

// The flash of the last bump goes once the level has ended: the level ticks no more, and its bars
// would stand beside the end message for good. Lost by bumps, by time, and cleared after a bump.
TEST(GameDraw, NoFlashOnTheEndScreens) {
  unlockmouse();
  struct Case {
    const char* how;
    int bumps;
    unsigned played;  // ms before the bumps
    bool leave;
  };
  const Case cases[] = {
      {"health gone", 50, 17000, false},
      {"time out just after a bump", 1, gametest::unmoved_time_out_ms() - 1, false},
      {"cleared just after a bump", 1, 17000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto game = game_at(3);
    game->tick(c.played);
    for (int i = 0; i < c.bumps; ++i) game->action(ACTION_COLLISION);
    if (c.leave) game->get_player()->set_pos(C3_tpl<float>(81, 40, 40));
    game->tick(1);
    ASSERT_NE(game->get_state(), STATE_PLAYING);
    ASSERT_TRUE(game->get_energy().flashing());
    game->tick(500);  // the end delay: the message is up
    frame(*game);
    EXPECT_EQ(count(red, 280, 319), 0) << "no flash beside the message";
  }
}

// The mouse hint under the centre, only on the first level and only in its first 16 s of play. The
// probe then leaves the cube looking away from it, so no particle shares the hint's yellow; leaving
// stops the hint's clock but not the hint.
TEST(GameDraw, MouseHintOnTheFirstLevel) {
  struct Case {
    int level;
    bool grabbed;
    unsigned played;
    bool hint;
  };
  const Case cases[] = {
      {1, false, 0, true},      {1, true, 0, true},      {1, false, 15990, true}, {1, true, 15990, true},
      {1, false, 16000, false}, {1, true, 16000, false}, {2, false, 0, false},    {2, true, 0, false},
  };
  for (const Case& c : cases) {
    auto game = game_at(c.level);
    // Short ticks, so no level ends by accident and no gauge runs out.
    for (unsigned t = 0; t < c.played; t += 10) game->tick(10);
    ASSERT_EQ(game->get_state(), STATE_PLAYING);
    game->get_player()->set_pos(C3_tpl<float>(-100, 40, 40));
    game->get_player()->get_position().set_rotation(C3_tpl<float>(0, -90, 0));
    game->cap();
    ASSERT_EQ(game->get_state(), STATE_CLEARED);
    if (c.grabbed) lockmouse();
    frame(*game);
    unlockmouse();
    const std::string what = "level " + std::to_string(c.level) + " after " + std::to_string(c.played) +
                             (c.grabbed ? " ms, grabbed" : " ms, free");
    const int first_line = count(yellow, 353, 367);   // centred on cy + 60
    const int second_line = count(yellow, 373, 387);  // centred on cy + 80
    EXPECT_EQ(count(yellow, 0, 599), first_line + second_line) << what;
    if (!c.hint) {
      EXPECT_EQ(first_line + second_line, 0) << what;
    } else if (c.grabbed) {
      EXPECT_GT(first_line, 20) << what;
      EXPECT_GT(second_line, 20) << what;
    } else {
      EXPECT_GT(first_line, 20) << what;
      EXPECT_EQ(second_line, 0) << what;
    }
  }
}

// White text above the centre after the end delay: cleared, finished, or game over at the centre.
TEST(GameDraw, EndMessagesWaitForTheDelay) {
  unlockmouse();
  struct Case {
    int level;
    bool lose;
    int top, bottom;  // rows where the first line of the message stands
  };
  const Case cases[] = {
      {1, false, 223, 237},  // "Level cleared." at cy - 70
      {6, false, 203, 217},  // "You finished the game." at cy - 90
      {3, true, 293, 307},   // "Game over" at cy
  };
  for (const Case& c : cases) {
    auto game = game_at(c.level);
    game->tick(17000);  // past the mouse hint
    if (c.lose) {
      game->tick(gametest::unmoved_time_out_ms() - 17000);
    } else {
      game->get_player()->set_pos(C3_tpl<float>(81, 40, 40));
      game->tick(1);
    }
    ASSERT_EQ(game->get_state(), c.lose ? STATE_LOST : STATE_CLEARED);
    frame(*game);
    EXPECT_EQ(count(white, 150, 330), 0) << "level " << c.level << " before the delay";
    game->tick(499);
    frame(*game);
    EXPECT_EQ(count(white, 150, 330), 0) << "level " << c.level << " at 499 ms";
    game->tick(1);
    frame(*game);
    EXPECT_GT(count(white, c.top, c.bottom), 30) << "level " << c.level;
  }
}

// Whether the frame shows text centred on (cx, y) in white and nothing else white in its rows: every
// lit cell of its glyphs white, whatever lies around them.
std::string written(const std::string& text, int y) {
  const Font_data font;
  const int n = static_cast<int>(text.size());
  const int left = testgl::width / 2 - n * 3, top = y - 7;
  const textframe::Frame f = textframe::grab(left, top, n * 6, 14);
  int missing = 0;
  for (int py = 0; py < 14; ++py)
    for (int px = 0; px < n * 6; ++px) {
      const unsigned char ch = static_cast<unsigned char>(text[static_cast<size_t>(px / 6)]);
      if (font.get_field(ch, px % 6, py) == '.' && !(f.at(left + px, top + py) == white)) ++missing;
    }
  const int others = count(white, top, top + 13) - (textframe::lit_cells(text) - missing);
  if (missing == 0 && others == 0) return "";
  return std::to_string(missing) + " of its pixels not white, " + std::to_string(others) +
         " white ones beside";
}

// The game-over screen of a real level names the gauge that ran out, on the line under "Game over";
// when both run out in one tick, it was the bump that ended it.
TEST(GameDraw, GameOverSaysWhetherTimeOrHealthRanOut) {
  unlockmouse();
  struct Case {
    const char* name;
    int bumps;         // wall contacts of 2 points each, charged before the tick
    unsigned tick;     // then one tick of this many milliseconds
    const char* said;  // the line under "Game over"
  };
  const Case cases[] = {
      {"time", 0, gametest::unmoved_time_out_ms(), "Out of time."},
      {"health", 50, 1, "Out of health."},
      {"both in one tick", 50, gametest::unmoved_time_out_ms(), "Out of health."},
  };
  for (const Case& c : cases) {
    auto game = game_at(2);
    for (int i = 0; i < c.bumps; ++i) game->action(ACTION_COLLISION);
    game->tick(c.tick);
    ASSERT_EQ(game->get_state(), STATE_LOST) << c.name;
    game->tick(500);  // the end delay
    frame(*game);
    const int cy = testgl::height / 2;
    EXPECT_EQ(written("        Game over       ", cy), "") << c.name;
    EXPECT_EQ(written(c.said, cy + 14), "") << c.name;
    EXPECT_EQ(written("Click to continue", cy + 28), "") << c.name;
  }
}

}  // namespace
}  // namespace drennik
