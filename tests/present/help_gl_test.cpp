// help_gl_test.cpp: the help pages and messages where a player sees them, in a 640 x 480 window.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <set>
#include <string>
#include <vector>

#include "base/playclock.h"
#include "present/cleared_time.h"
#include "present/font_data.h"
#include "present/font_ogl.h"
#include "present/help.h"
#include "present/level_title.h"
#include "present/overlay.h"
#include "present/particles.h"
#include "support/gl_fixture.h"
#include "support/text_frame.h"
#include "world/frustum.h"
#include "world/levels.h"

namespace drennik {
namespace {

const C3_tpl<int> white(250, 250, 250);
const C3_tpl<int> yellow(255, 255, 0);
const C3_tpl<int> black(0, 0, 0);

struct Line {
  std::string text;
  int x, y;  // the centre, or the top-left corner for the help blocks
};

class HelpFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testgl::window(640, 480);
    Font_ogl::genlist();
  }
  static void TearDownTestSuite() { testgl::window(testgl::width, testgl::height); }
  void SetUp() override { fresh(); }
  void TearDown() override { ortho2d_off(); }
  static void fresh() {
    testgl::clear(0, 0, 0);
    ortho2d(0, 0);
    glColor3ub(1, 2, 3);
  }
  // A cleared frame for the next case of a table.
  static void again() {
    ortho2d_off();
    fresh();
  }
  static void resize(int w, int h) {
    ortho2d_off();
    testgl::window(w, h);
    fresh();
  }
};

int window_width() {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  return viewport[2];
}

// Empty when the frame shows exactly these lines in colour c and nothing else lit anywhere.
std::string shows(const std::vector<Line>& lines, bool centred, C3_tpl<int> c, int k = 1) {
  std::string faults;
  int cells = 0;
  for (const Line& line : lines) {
    const int n = static_cast<int>(line.text.size());
    const int left = centred ? line.x - n * 3 * k : line.x;
    const int top = centred ? line.y - 7 * k : line.y;
    const std::string fault = textframe::text_mismatch(line.text, left, top, k, c, black);
    if (!fault.empty()) faults += "\"" + line.text + "\": " + fault + "\n";
    cells += textframe::lit_cells(line.text) * k * k;
  }
  const int w = window_width(), h = textframe::window_height();
  const textframe::Frame all = textframe::grab(0, 0, w, h);
  const int lit = w * h - textframe::count(all, black);
  if (lit != cells) faults += std::to_string(lit) + " pixels lit, wanted " + std::to_string(cells) + "\n";
  return faults;
}

C3_tpl<int> current_colour() {
  GLfloat c[4] = {0, 0, 0, 0};
  glGetFloatv(GL_CURRENT_COLOR, c);
  return {static_cast<int>(c[0] * 255 + 0.5f), static_cast<int>(c[1] * 255 + 0.5f),
          static_cast<int>(c[2] * 255 + 0.5f)};
}

// First in the file, so the first call builds each game-over list: it says what ran out, and the text
// stays centred on the window as it is, after a resize too.
TEST_F(HelpFrame, GameOverSaysWhatRanOutCentredOnTheWindowAsItIs) {
  const struct {
    E_Loss why;
    const char* reason;
  } cases[] = {{LOSS_TIME, "Out of time."}, {LOSS_HEALTH, "Out of health."}};
  for (const auto& c : cases) {
    auto game_over = [&](int cx, int cy) {
      return std::vector<Line>{
          {"        Game over       ", cx, cy}, {c.reason, cx, cy + 14}, {"Click to continue", cx, cy + 28}};
    };
    const std::vector<Line> lines = game_over(320, 240);
    again();
    Help::gameover(c.why);
    EXPECT_EQ(shows(lines, true, white), "") << "first call, " << c.reason;
    EXPECT_EQ(current_colour(), white);
    // "Game over" itself starts 8 cells into the centred line.
    EXPECT_EQ(testgl::pixel_top(248 + 48 + 1, 233 + 2), white);

    resize(800, 600);
    Help::gameover(c.why);
    EXPECT_EQ(shows(game_over(400, 300), true, white), "") << "after a resize, " << c.reason;
    EXPECT_EQ(current_colour(), white);
    resize(640, 480);
    Help::gameover(c.why);
    EXPECT_EQ(shows(lines, true, white), "") << "third call, " << c.reason;
  }
}

// The two blocks as they must show: their own lines, 14 pixels apart, from 115 above the bottom.
std::vector<Line> help_blocks(int height, int cx) {
  std::vector<Line> lines;
  int row = 0;
  for (const std::string& text : Help::gameplay_lines())
    lines.push_back({text, 10, height - 115 + 14 * row++});
  row = 0;
  for (const std::string& text : Help::controls_lines())
    lines.push_back({text, cx + 10, height - 115 + 14 * row++});
  return lines;
}

// What the help tells a player first and how to call it again, word for word.
TEST(Help, SaysWhatThePlayerIsAndHowToCallTheHelp) {
  const std::vector<std::string> gameplay = Help::gameplay_lines(), controls = Help::controls_lines();
  ASSERT_FALSE(gameplay.empty());
  ASSERT_FALSE(controls.empty());
  EXPECT_EQ(gameplay.front(), "You are a damaged alien spy probe.");
  EXPECT_EQ(controls.front(), "'m' to toggle mouselook! 'r' to invert mouse");
  EXPECT_EQ(controls.back(), "F1 or 'h' for this help.");
  // Both blocks end above the window's bottom edge: 115 pixels hold 8 lines of 14.
  EXPECT_LE(gameplay.size(), 8u);
  EXPECT_LE(controls.size(), 8u);
}

TEST_F(HelpFrame, HelpBlocksStartAtTheBottomLeftAndTheMiddle) {
  const std::vector<Line> lines = help_blocks(480, 320);
  ASSERT_EQ(lines.front().y, 365);
  ASSERT_EQ(lines.back().x, 330);
  for (const char* call : {"first call", "second call"}) {
    again();
    Help::gameplay();
    Help::controls();
    EXPECT_EQ(shows(lines, false, white), "") << call;
    EXPECT_EQ(current_colour(), white) << call;
  }
  // The blocks' corners are not in their lists: they follow the window.
  resize(800, 600);
  Help::gameplay();
  Help::controls();
  EXPECT_EQ(shows(help_blocks(600, 400), false, white), "") << "800 x 600";
  resize(640, 480);
}

TEST_F(HelpFrame, HelpBlocksMoveWithTheCallersFrame) {
  glTranslatef(0, -100, 0);
  Help::gameplay();
  std::vector<Line> lines = help_blocks(480, 320);
  lines.resize(Help::gameplay_lines().size());
  for (Line& line : lines) line.y -= 100;
  EXPECT_EQ(shows(lines, false, white), "");
}

TEST_F(HelpFrame, MessagesAreCentredOnTheWindowWhateverTheCallersFrame) {
  struct Case {
    const char* name;
    void (*draw)();
    C3_tpl<int> colour;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"level cleared", Help::fin, white, {{"Level cleared.", 320, 170}, {"Click to continue.", 320, 190}}},
      {"game finished",
       Help::end,
       white,
       {{"You finished the game.", 320, 150},
        {"Thanks for playing.", 320, 170},
        {"Click to exit.", 320, 190}}},
      {"grab the mouse", Help::mouselock, yellow, {{"Click to grab mouse!", 320, 300}}},
      {"mouse grabbed",
       Help::mouselock_off,
       yellow,
       {{"Mouse grabbed.", 320, 300}, {"Press 'm' if you wish to release it.", 320, 320}}},
  };
  for (const Case& c : cases) {
    again();
    glTranslatef(50, 70, 0);
    glScalef(2, 2, 1);
    c.draw();
    EXPECT_EQ(shows(c.lines, true, c.colour), "") << c.name;
    EXPECT_EQ(current_colour(), c.colour) << c.name;
  }
}

TEST_F(HelpFrame, MessagesFollowTheWindowSize) {
  resize(800, 600);
  Help::fin();
  EXPECT_EQ(shows({{"Level cleared.", 400, 230}, {"Click to continue.", 400, 250}}, true, white), "");
  resize(640, 480);
}

TEST_F(HelpFrame, TitleAndPauseAreWrittenTwiceTheSize) {
  struct Case {
    const char* name;
    void (*draw)();
    Line line;
    bool centred;
  };
  const Case cases[] = {
      {"title", Help::title, {"drennik", 250, 44}, false},
      // On the window's middle, its cells from 20 pixels down to 48.
      {"paused", Help::paused, {"game paused", 320, 34}, true},
  };
  for (const Case& c : cases) {
    again();
    c.draw();
    EXPECT_EQ(shows({c.line}, c.centred, white, 2), "") << c.name;
    EXPECT_EQ(current_colour(), white) << c.name;
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[0], 1.0f) << c.name;
  }
}

// The time goes 20 pixels below the last line of either end screen, centred like them.
TEST_F(HelpFrame, ClearedTimeIsTheLineBelowTheEndTexts) {
  const std::string time = "Time 2.14 s: new best (was 2.50 s)";
  Help::fin();
  Clearedtime::draw(time);
  EXPECT_EQ(
      shows({{"Level cleared.", 320, 170}, {"Click to continue.", 320, 190}, {time, 320, 210}}, true, white),
      "");
  resize(800, 600);
  Help::end();
  Clearedtime::draw(time);
  EXPECT_EQ(shows({{"You finished the game.", 400, 210},
                   {"Thanks for playing.", 400, 230},
                   {"Click to exit.", 400, 250},
                   {time, 400, 270}},
                  true, white),
            "");
  EXPECT_EQ(current_colour(), white);
  resize(640, 480);
}

// The title a player meets at each level's start: its number of the six and the level's own title;
// every number outside them is the sandbox, with its note.
TEST(Leveltitle, SaysTheNumberOfTheSixAndWhatTheLevelIs) {
  EXPECT_EQ(Leveltitle::text(3), "level 3 of 6: the stairs");
  std::set<std::string> seen;
  for (int level = -1; level <= Levels::count + 2; ++level) {
    const bool played = level >= 1 && level <= 6;
    const std::string title = Levels::at(level).title;
    if (played) {
      EXPECT_EQ(Leveltitle::text(level), "level " + std::to_string(level) + " of 6: " + title) << level;
      EXPECT_FALSE(title.empty()) << level;
      EXPECT_TRUE(seen.insert(title).second) << "level " << level << " has the title of another: " << title;
      EXPECT_EQ(Leveltitle::note(level), "") << level;
    } else {
      EXPECT_EQ(Leveltitle::text(level), "the sandbox") << level;
      EXPECT_EQ(
          Leveltitle::note(level),
          "All six levels are behind you: nothing to win here. 'n' starts again at level 1, Escape quits.")
          << level;
    }
  }
  EXPECT_EQ(seen.size(), 6u);
}

// Centred at the top, twice the size, from 56 pixels down: below the gauges (to 35) and "game paused"
// (to 48), far above the mouse hint and the end messages; the sandbox's note in plain size under it.
TEST_F(HelpFrame, LevelTitleIsCentredAtTheTopWhateverTheWindow) {
  struct Case {
    int w, h, level;
  };
  const Case cases[] = {{640, 480, 3}, {800, 600, 1}, {801, 600, 6}, {1024, 300, 7}};
  for (const Case& c : cases) {
    resize(c.w, c.h);
    Leveltitle::draw(c.level);
    const std::string title = Leveltitle::text(c.level);
    const std::string note = Leveltitle::note(c.level);
    const int cx = c.w / 2;
    const int half = static_cast<int>(title.size()) * 6 / 2;
    EXPECT_EQ(textframe::text_mismatch(title, cx - 2 * half, 56, 2, white, black), "") << c.w << " " << title;
    int cells = textframe::lit_cells(title) * 4;
    if (!note.empty()) {
      const int note_half = static_cast<int>(note.size()) * 6 / 2;
      EXPECT_EQ(textframe::text_mismatch(note, cx - note_half, 92, 1, white, black), "") << note;
      cells += textframe::lit_cells(note);
    }
    const textframe::Frame all = textframe::grab(0, 0, c.w, c.h);
    EXPECT_EQ(c.w * c.h - textframe::count(all, black), cells) << "nothing else lit, " << c.w << " " << title;
    EXPECT_EQ(current_colour(), white);
  }
  resize(640, 480);
}

// A real spark drawn as the game draws them, a unit in front of the eye, its middle under the pixel
// (x, y) of the 640 x 480 frame; then the 2D overlay as the loop sets it.
void spark_under(int x, int y) {
  ortho2d_off();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(75.0, 640.0 / 480.0, 0.1, 250);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(-40, -40, -40);
  glDisable(GL_LIGHTING);
  Frustum::instance()->calculate();
  // The particle's middle lies 0.15 off its point on each axis; a pixel is this much of a unit away.
  const float unit = std::tan(75.0f * static_cast<float>(M_PI) / 360.0f) / 240.0f;
  Particles spark;
  const std::uint32_t now = Playclock::now();
  spark.add(
      Particle(C3_tpl<float>(40.15f + (x - 320) * unit, 40.15f - (y - 240) * unit, 39.15f) * (1.0f / 80.0f),
               4002, now));
  spark.draw_all(now);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  ortho2d(0, 0);
}

// Over a bright spark every letter keeps its shape: each lit cell of "Mouse grabbed." is the text's
// yellow and every pixel beside one that is not a lit cell is black, drawn from the line's own
// texture, from the glyph texture and through the glyph lists alike. The spark is a real particle,
// drawn as the game draws them, a unit in front of the eye, under the text.
TEST_F(HelpFrame, TextKeepsEveryLetterOverABrightSpark) {
  const std::string line = "Mouse grabbed.";
  const int left = 320 - static_cast<int>(line.size()) * 3, top = 300 - 7;
  textframe::Frame frames[3];
  for (E_FontWay way : {FONT_LINES, FONT_GLYPHS, FONT_LISTS}) {
    Font_ogl::use(way);
    again();
    spark_under(320, 300);
    const textframe::Frame under = textframe::grab(left, top, static_cast<int>(line.size()) * 6, 14);
    EXPECT_EQ(textframe::count(under, yellow), static_cast<int>(line.size()) * 6 * 14)
        << "a spark as yellow as the text";
    Help::mouselock_off();
    frames[way] = textframe::grab(0, 0, 640, 480);
    const Font_data font;
    auto lit = [&](int x, int y) {
      if (x < left || y < top || x >= left + static_cast<int>(line.size()) * 6 || y >= top + 14) return false;
      const unsigned char ch = static_cast<unsigned char>(line[static_cast<size_t>((x - left) / 6)]);
      return font.get_field(ch, (x - left) % 6, y - top) == '.';
    };
    int faults = 0;
    for (int y = top - 1; y <= top + 14; ++y)
      for (int x = left - 1; x <= left + static_cast<int>(line.size()) * 6; ++x) {
        bool beside = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) beside = beside || lit(x + dx, y + dy);
        if (lit(x, y))
          faults += !(frames[way].at(x, y) == yellow);
        else if (beside)
          faults += !(frames[way].at(x, y) == black);
      }
    EXPECT_EQ(faults, 0) << way;
  }
  Font_ogl::use(FONT_LINES);
  EXPECT_TRUE(frames[FONT_GLYPHS].rgba == frames[FONT_LISTS].rgba) << "the same pixels, rim and all";
  EXPECT_TRUE(frames[FONT_LINES].rgba == frames[FONT_LISTS].rgba) << "the same pixels, rim and all";
}

// Over a bright spark the help blocks and the end messages sit on a dim band: in the box of their
// lines and a margin round it, every pixel is the text's white where a glyph's cell is lit and at
// most a quarter as bright as the spark elsewhere.
TEST_F(HelpFrame, TextSitsOnADimBandOverSparks) {
  struct Case {
    const char* name;
    void (*draw)();
    std::vector<Line> lines;  // top-left corners
  };
  auto centred_at = [](const std::string& text, int cx, int cy) {
    return Line{text, cx - static_cast<int>(text.size()) * 3, cy - 7};
  };
  std::vector<Line> help;
  int row = 0;
  for (const std::string& text : Help::gameplay_lines())
    if (!text.empty()) help.push_back({text, 10, 365 + 14 * row++});
  const Case cases[] = {
      {"the help", Help::gameplay, help},
      {"game over",
       [] { Help::gameover(LOSS_HEALTH); },
       {centred_at("        Game over       ", 320, 240), centred_at("Out of health.", 320, 254),
        centred_at("Click to continue", 320, 268)}},
      {"level cleared",
       Help::fin,
       {centred_at("Level cleared.", 320, 170), centred_at("Click to continue.", 320, 190)}},
      {"game finished",
       Help::end,
       {centred_at("You finished the game.", 320, 150), centred_at("Thanks for playing.", 320, 170),
        centred_at("Click to exit.", 320, 190)}},
      {"the time",
       [] { Clearedtime::draw("Time 2.14 s: new best (was 2.50 s)"); },
       {centred_at("Time 2.14 s: new best (was 2.50 s)", 320, 210)}},
  };
  const Font_data font;
  for (const Case& c : cases) {
    again();
    int left = 640, top = 480, right = 0, bottom = 0;
    for (const Line& line : c.lines) {
      left = std::min(left, line.x);
      top = std::min(top, line.y);
      right = std::max(right, line.x + static_cast<int>(line.text.size()) * 6);
      bottom = std::max(bottom, line.y + 14);
    }
    left -= 3, top -= 3, right += 3, bottom += 3;
    spark_under((left + right) / 2, (top + bottom) / 2);
    auto bright = [](C3_tpl<int> p) { return std::max({p.x, p.y, p.z}); };
    const textframe::Frame under = textframe::grab(left, top, right - left, bottom - top);
    int lit_under = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) lit_under += bright(under.at(x, y)) > 200;
    ASSERT_GT(lit_under, 500) << c.name << ": a bright spark under the text";
    c.draw();
    const textframe::Frame shown = textframe::grab(left, top, right - left, bottom - top);
    auto glyph = [&](int x, int y) {
      for (const Line& line : c.lines) {
        const int n = static_cast<int>(line.text.size());
        if (x < line.x || y < line.y || x >= line.x + n * 6 || y >= line.y + 14) continue;
        const unsigned char ch = static_cast<unsigned char>(line.text[static_cast<size_t>((x - line.x) / 6)]);
        if (font.get_field(ch, (x - line.x) % 6, y - line.y) == '.') return true;
      }
      return false;
    };
    int faults = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const C3_tpl<int> p = shown.at(x, y);
        if (glyph(x, y)) {
          faults += !(p == white);
        } else {
          faults += bright(p) > 64;
        }
      }
    EXPECT_EQ(faults, 0) << c.name;
  }
}

}  // namespace
}  // namespace drennik
