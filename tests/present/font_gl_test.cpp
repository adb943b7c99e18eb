// font_gl_test.cpp: text read back from real frames: placement, one pixel per cell, blanks, smoothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/font_data.h"
#include "present/font_ogl.h"
#include "present/overlay.h"
#include "present/text_lines.h"
#include "support/gl_fixture.h"
#include "support/text_frame.h"

namespace {

const C3_tpl<int> ink(10, 200, 30);
const C3_tpl<int> paper(0, 0, 0);

class FontFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Font_ogl::genlist(); }
  void SetUp() override {
    testgl::clear(0, 0, 0);
    drennik::ortho2d(0, 0);
    ink_colour();
  }
  void TearDown() override { drennik::ortho2d_off(); }

  // A cleared frame in the overlay, for each case of a table.
  static void fresh() {
    drennik::ortho2d_off();
    testgl::clear(0, 0, 0);
    drennik::ortho2d(0, 0);
    ink_colour();
  }
  static void ink_colour() {
    glColor3ub(static_cast<GLubyte>(ink.x), static_cast<GLubyte>(ink.y), static_cast<GLubyte>(ink.z));
  }
};

void modelview(GLfloat m[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }

bool same_matrix(const GLfloat a[16], const GLfloat b[16]) {
  for (int i = 0; i < 16; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

enum Writer { AT_ORIGIN, STRING_AT_ORIGIN, AT_POINT, STRING_AT_POINT, NODL, STRING_NODL };

struct Case {
  const char* name;
  Writer writer;
  std::string s;
  E_FontAnchor anchor;
  int x, y;       // where the writer is told to write
  int left, top;  // where the first cell's top-left corner must land
};

void write(const Case& c) {
  const C3_tpl<int> point(c.x, c.y, 0);
  switch (c.writer) {
    case AT_ORIGIN:
      glTranslatef(static_cast<float>(c.x), static_cast<float>(c.y), 0);
      Font_ogl::write(c.s.c_str(), false, c.anchor);
      break;
    case STRING_AT_ORIGIN:
      glTranslatef(static_cast<float>(c.x), static_cast<float>(c.y), 0);
      Font_ogl::write(c.s, false, c.anchor);
      break;
    case AT_POINT:
      glTranslatef(123, 45, 0);  // ignored: the point is absolute
      Font_ogl::write(point, c.s.c_str(), false, c.anchor);
      break;
    case STRING_AT_POINT:
      glScalef(3, 3, 1);  // ignored as well
      Font_ogl::write(point, c.s, false, c.anchor);
      break;
    case NODL:
      glTranslatef(static_cast<float>(c.x), static_cast<float>(c.y), 0);
      Font_ogl::write_nodl(c.s.c_str(), false, c.anchor);
      break;
    case STRING_NODL:
      glTranslatef(static_cast<float>(c.x), static_cast<float>(c.y), 0);
      Font_ogl::write_nodl(c.s, false, c.anchor);
      break;
  }
}

TEST_F(FontFrame, TextLandsWhereItsAnchorSaysOnePixelPerCell) {
  const Case cases[] = {
      {"centred game over", AT_ORIGIN, "Game over", FONT_CENTER, 320, 240, 293, 233},
      {"centred at a point", AT_POINT, "Game over", FONT_CENTER, 320, 240, 293, 233},
      {"string centred", STRING_AT_ORIGIN, "Game over", FONT_CENTER, 320, 240, 293, 233},
      {"even length centred", AT_ORIGIN, "ab", FONT_CENTER, 100, 100, 94, 93},
      {"blanks count for centring", AT_ORIGIN, "  ab ", FONT_CENTER, 100, 100, 85, 93},
      {"top-left", AT_ORIGIN, "Hello, probe!", FONT_TOPLEFT, 17, 21, 17, 21},
      {"top-left at a point", STRING_AT_POINT, "{[(|)]}~", FONT_TOPLEFT, 600, 500, 600, 500},
      {"every glyph", AT_ORIGIN,
       "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
       FONT_TOPLEFT, 5, 300, 5, 300},
      {"blanks inside keep their width", AT_ORIGIN, "a   b", FONT_TOPLEFT, 30, 60, 30, 60},
      {"immediate mode ignores centring", NODL, "Game over", FONT_CENTER, 320, 240, 320, 240},
      {"immediate mode string", STRING_NODL, "x y", FONT_TOPLEFT, 200, 400, 200, 400},
  };
  for (const Case& c : cases) {
    fresh();
    GLfloat before[16], after[16];
    modelview(before);
    glPushMatrix();
    write(c);
    glPopMatrix();
    modelview(after);
    EXPECT_TRUE(same_matrix(before, after)) << c.name;
    EXPECT_EQ(textframe::text_mismatch(c.s, c.left, c.top, 1, ink, paper), "") << c.name;
    // Nothing else of the frame is lit: count every pixel of the window in the ink.
    const textframe::Frame all = textframe::grab(0, 0, testgl::width, testgl::height);
    int cells = 0;
    const Font_data font;
    for (char ch : c.s)
      for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 6; ++x) cells += font.get_field(static_cast<unsigned char>(ch), x, y) == '.';
    EXPECT_EQ(textframe::count(all, ink), cells) << c.name;
  }
}

TEST_F(FontFrame, FirstCellOfGameOverIsAtItsCornerAndNotBeside) {
  Font_ogl::write(C3_tpl<int>(320, 240, 0), "Game over", false, FONT_CENTER);
  // 'G' row 2 is columns 1 to 3; row 3 lights columns 0 and 4.
  EXPECT_EQ(testgl::pixel_top(293 + 1, 233 + 2), ink);
  EXPECT_EQ(testgl::pixel_top(293 + 0, 233 + 2), paper);
  EXPECT_EQ(testgl::pixel_top(293 + 0, 233 + 3), ink);
  EXPECT_EQ(testgl::pixel_top(292, 233 + 3), paper);
  EXPECT_EQ(testgl::pixel_top(293 + 0, 233 + 1), paper);
}

TEST_F(FontFrame, TextKeepsTheCallersColour) {
  glColor3ub(250, 250, 0);
  Font_ogl::write(C3_tpl<int>(50, 50, 0), "I", false, FONT_TOPLEFT);
  EXPECT_EQ(textframe::text_mismatch("I", 50, 50, 1, C3_tpl<int>(250, 250, 0), paper), "");
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[2], 0.0f);
}

TEST_F(FontFrame, BlanksAndCharactersWithoutAGlyphDrawNothing) {
  const std::string strings[] = {"      ", std::string("\t\n\x7f\x80\xff", 5), std::string(3, '\0')};
  for (const std::string& s : strings) {
    fresh();
    glTranslatef(400, 300, 0);
    Font_ogl::write(s, false, FONT_CENTER);
    Font_ogl::write(s, true, FONT_TOPLEFT);
    Font_ogl::write_nodl(s, false, FONT_TOPLEFT);
    for (char ch : s) Font_ogl::drawletter(ch, false);
    EXPECT_EQ(textframe::count(textframe::grab(0, 0, testgl::width, testgl::height), ink), 0);
  }
}

TEST_F(FontFrame, ByteZeroInsideAStringKeepsItsCell) {
  Font_ogl::write(std::string("a\0b", 3), false, FONT_TOPLEFT);
  EXPECT_EQ(textframe::text_mismatch(std::string("a\0b", 3), 0, 0, 1, ink, paper), "");
  EXPECT_GT(textframe::count(textframe::grab(12, 0, 6, 14), ink), 0);
}

// A clear cell of some glyph whose neighbours match; the search keeps the test tied to the table.
struct Cell {
  int ch = 0, x = 0, y = 0;
};

bool find_cell(bool left, bool right, bool up, bool down, Cell& out) {
  const Font_data font;
  auto set = [&](int ch, int x, int y) { return font.get_field(ch, x, y) == '.'; };
  for (int ch = 33; ch <= 126; ++ch)
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 6; ++x)
        if (!set(ch, x, y) && set(ch, x - 1, y) == left && set(ch, x + 1, y) == right &&
            set(ch, x, y - 1) == up && set(ch, x, y + 1) == down) {
          out = {ch, x, y};
          return true;
        }
  return false;
}

TEST_F(FontFrame, SmoothStyleFillsTheCornersOfClearCellsTowardsSetNeighbours) {
  struct Case {
    const char* name;
    bool left, right, up, down;
    float fx, fy;  // a point in the cell, in cell units
    bool filled;   // by the smoothed style; the plain style never fills a clear cell
  };
  const Case cases[] = {
      {"left and below: lower-left corner", true, false, false, true, 0.1f, 0.9f, true},
      {"left and below: not above the diagonal", true, false, false, true, 0.6f, 0.4f, false},
      {"left and above: upper-left corner", true, false, true, false, 0.1f, 0.1f, true},
      {"left and above: not its lower half", true, false, true, false, 0.3f, 0.8f, false},
      {"right and below: the whole lower-right half", false, true, false, true, 0.6f, 0.6f, true},
      {"right and below: not the upper-left half", false, true, false, true, 0.3f, 0.3f, false},
      {"right and above without left: nothing", false, true, true, false, 0.8f, 0.2f, false},
      {"both sides and below: two corners", true, true, false, true, 0.9f, 0.9f, true},
      {"both sides and below: two corners", true, true, false, true, 0.1f, 0.9f, true},
      {"both sides and below: middle stays clear", true, true, false, true, 0.5f, 0.3f, false},
      {"both sides and above: upper-right corner", true, true, true, false, 0.9f, 0.1f, true},
  };
  const int k = 20;  // pixels per cell
  for (const Case& c : cases) {
    Cell cell;
    ASSERT_TRUE(find_cell(c.left, c.right, c.up, c.down, cell)) << c.name;
    const int px = 100 + static_cast<int>((static_cast<float>(cell.x) + c.fx) * k);
    const int py = 100 + static_cast<int>((static_cast<float>(cell.y) + c.fy) * k);
    for (bool smooth : {false, true}) {
      for (bool lists : {false, true}) {
        fresh();
        glTranslatef(100, 100, 0);
        glScalef(k, k, 1);
        if (lists)
          Font_ogl::drawletter(static_cast<char>(cell.ch), smooth);
        else
          Font_ogl::drawletter_nodl(static_cast<char>(cell.ch), smooth);
        const bool want = smooth && c.filled;
        EXPECT_EQ(testgl::pixel_top(px, py), want ? ink : paper)
            << c.name << ": glyph " << cell.ch << " cell " << cell.x << "," << cell.y
            << (smooth ? " smooth" : " plain") << (lists ? " list" : " immediate");
      }
    }
  }
}

TEST_F(FontFrame, SmoothTextCoversEveryPlainCellAndMore) {
  const std::string s = "AVWXYZ/\\sk";
  Font_ogl::write(C3_tpl<int>(10, 10, 0), s, false, FONT_TOPLEFT);
  const int plain = textframe::count(textframe::grab(0, 0, 200, 40), ink);
  fresh();
  Font_ogl::write(C3_tpl<int>(10, 10, 0), s, true, FONT_TOPLEFT);
  const textframe::Frame smooth = textframe::grab(0, 0, 200, 40);
  EXPECT_GT(textframe::count(smooth, ink), plain);
  const Font_data font;
  for (size_t i = 0; i < s.size(); ++i)
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 6; ++x)
        if (font.get_field(static_cast<unsigned char>(s[i]), x, y) == '.') {
          EXPECT_EQ(smooth.at(10 + static_cast<int>(i) * 6 + x, 10 + y), ink) << s[i];
        }
}

TEST_F(FontFrame, ListsAndImmediateModeDrawTheSamePixels) {
  const std::string s = "Quick probe: 0123 jumps ~{|}";
  for (bool smooth : {false, true}) {
    fresh();
    glTranslatef(7, 9, 0);
    glScalef(2, 3, 1);
    Font_ogl::write(s, smooth, FONT_TOPLEFT);
    const textframe::Frame lists = textframe::grab(0, 0, 400, 60);
    fresh();
    glTranslatef(7, 9, 0);
    glScalef(2, 3, 1);
    Font_ogl::write_nodl(s, smooth, FONT_TOPLEFT);
    const textframe::Frame immediate = textframe::grab(0, 0, 400, 60);
    EXPECT_GT(textframe::count(lists, ink), 0);
    EXPECT_TRUE(lists.rgba == immediate.rgba) << (smooth ? "smooth" : "plain");
  }
}

TEST_F(FontFrame, BuildingTheListsTwiceKeepsTheFirstSet) {
  const GLuint first_free = glGenLists(1);
  Font_ogl::genlist();
  const GLuint next_free = glGenLists(1);
  EXPECT_EQ(next_free, first_free + 1);
  glDeleteLists(first_free, 1);
  glDeleteLists(next_free, 1);
  Font_ogl::write("ok", false, FONT_TOPLEFT);
  EXPECT_EQ(textframe::text_mismatch("ok", 0, 0, 1, ink, paper), "");
}

// The lines' textures and the glyph texture light the very pixels of the glyph lists' unit squares, at
// one pixel per cell and scaled, centred and hanging, for every glyph and for the game's own lines.
// Where a line's texture could not give those pixels (cells not whole pixels, or off the pixels'
// corners) the glyph texture draws it instead, as it would with no lines at all.
TEST_F(FontFrame, LinesGlyphTextureAndGlyphListsLightTheSamePixels) {
  ASSERT_EQ(Font_ogl::way(), FONT_LINES)
      << "no glyph texture on this driver: there would be nothing to compare";
  struct Case {
    const char* name;
    std::string s;
    E_FontAnchor anchor;
    float x, y, scale;
    bool as_a_line;  // drawn from the line's own texture
  };
  const Case cases[] = {
      {"every glyph",
       "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
       FONT_TOPLEFT, 3, 7, 1, true},
      {"the speed test", "loading...", FONT_TOPLEFT, 0, 0, 1, true},
      {"the slow screen", "  probable cause: no properly configured 3d acceleration.", FONT_TOPLEFT, 0, 20, 1,
       true},
      {"centred, odd length", "        Game over       ", FONT_CENTER, 401, 300, 1, true},
      {"twice the size, centred", "level 2 of 6: the bent tube", FONT_CENTER, 200, 35, 2, true},
      {"three by three", "Quick probe: 0123 jumps ~{|}", FONT_TOPLEFT, 7, 9, 3, true},
      {"at the window's edge", "clipped", FONT_TOPLEFT, -20, -5, 1, true},
      {"half a pixel off", "Mouse grabbed.", FONT_TOPLEFT, 10.5f, 20, 1, false},
      {"cells of a pixel and a half", "Mouse grabbed.", FONT_TOPLEFT, 10, 20, 1.5f, false},
  };
  for (const Case& c : cases) {
    textframe::Frame frames[3];
    for (E_FontWay way : {FONT_LINES, FONT_GLYPHS, FONT_LISTS}) {
      Font_ogl::use(way);
      ASSERT_EQ(Font_ogl::way(), way);
      fresh();
      glScalef(c.scale, c.scale, 1);
      glTranslatef(c.x, c.y, 0);
      const unsigned long lines = drennik::Textlines::written();
      Font_ogl::write(c.s, false, c.anchor);
      if (way == FONT_LINES) {
        EXPECT_EQ(drennik::Textlines::written(), lines + (c.as_a_line ? 1 : 0)) << c.name;
      }
      frames[way] = textframe::grab(0, 0, testgl::width, testgl::height);
    }
    Font_ogl::use(FONT_LINES);
    if (c.as_a_line && c.x >= 0) {
      EXPECT_EQ(textframe::count(frames[FONT_LINES], ink),
                textframe::lit_cells(c.s) * static_cast<int>(c.scale * c.scale))
          << c.name;
    }
    EXPECT_GT(textframe::count(frames[FONT_LINES], ink), 0) << c.name;
    EXPECT_TRUE(frames[FONT_LINES].rgba == frames[FONT_GLYPHS].rgba) << c.name;
    // Off the pixels' corners the glyphs' quads and their unit squares may round an edge apart.
    if (c.as_a_line) {
      EXPECT_TRUE(frames[FONT_GLYPHS].rgba == frames[FONT_LISTS].rgba) << c.name;
      EXPECT_TRUE(frames[FONT_LINES].rgba == frames[FONT_LISTS].rgba) << c.name;
    }
  }
}

// Lines written one under the other are one piece of text from one texture, with the pixels of each
// line written on its own, through the glyph lists; closer than a line's height, each line's rim still
// covers the line above, as it does when they are drawn one by one.
TEST_F(FontFrame, LinesWrittenTogetherLightWhatEachWouldOnItsOwn) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    E_FontAnchor anchor;
    float pitch, scale;
  };
  const Case cases[] = {
      {"the help's block",
       {"Red bar is time left.", "", "Green bar is health.", "w,a,s,d"},
       FONT_TOPLEFT,
       14,
       1},
      {"centred, of different lengths",
       {"        Game over       ", "Click to continue"},
       FONT_CENTER,
       14,
       1},
      {"odd and even lengths centred", {"abc", "ab", "a"}, FONT_CENTER, 20, 1},
      {"closer than a line", {"gjpqy|", "AbdhT|"}, FONT_TOPLEFT, 9, 1},
      {"twice the size", {"level 2", "of 6"}, FONT_CENTER, 14, 2},
  };
  for (const Case& c : cases) {
    textframe::Frame frames[3];
    for (E_FontWay way : {FONT_LINES, FONT_LISTS}) {
      Font_ogl::use(way);
      fresh();
      glScalef(c.scale, c.scale, 1);
      glTranslatef(200, 100, 0);
      const unsigned long lines = drennik::Textlines::written();
      Font_ogl::write_lines(c.lines.data(), c.lines.size(), c.pitch, c.anchor);
      if (way == FONT_LINES) {
        EXPECT_EQ(drennik::Textlines::written(), lines + c.lines.size()) << c.name;
      }
      frames[way] = textframe::grab(0, 0, testgl::width, testgl::height);
    }
    Font_ogl::use(FONT_LINES);
    int cells = 0;
    for (const char* line : c.lines) cells += textframe::lit_cells(line);
    EXPECT_GT(textframe::count(frames[FONT_LINES], ink), cells / 2) << c.name;
    EXPECT_TRUE(frames[FONT_LINES].rgba == frames[FONT_LISTS].rgba) << c.name;
  }
}

// Text drawn as lines keeps a bounded number of them, whatever it writes: a line made room for and
// written again is made again, and a string in another colour or at another size is a line of its own.
TEST_F(FontFrame, LinesStayFewAndEachShowsItsOwnText) {
  const C3_tpl<int> yellow(255, 255, 0);
  auto time = [](int i) { return "Time " + std::to_string(i / 100) + "." + std::to_string(i % 100) + " s"; };
  const int many = static_cast<int>(drennik::Textlines::most) * 3;
  for (int i = 0; i < many; ++i) {
    fresh();
    const unsigned long lines = drennik::Textlines::written();
    Font_ogl::write(C3_tpl<int>(100, 100, 0), time(i), false, FONT_TOPLEFT);
    ASSERT_EQ(drennik::Textlines::written(), lines + 1);
    ASSERT_EQ(textframe::text_mismatch(time(i), 100, 100, 1, ink, paper), "") << time(i);
    ASSERT_LE(drennik::Textlines::kept(), drennik::Textlines::most);
  }
  EXPECT_EQ(drennik::Textlines::kept(), drennik::Textlines::most);
  struct Again {
    std::string s;
    C3_tpl<int> colour;
    int scale;
  };
  const Again agains[] = {
      {time(0), ink, 1}, {time(0), yellow, 1}, {time(0), ink, 2}, {time(many - 1), ink, 1}};
  for (const Again& again : agains) {
    fresh();
    glColor3ub(static_cast<GLubyte>(again.colour.x), static_cast<GLubyte>(again.colour.y),
               static_cast<GLubyte>(again.colour.z));
    glScalef(static_cast<float>(again.scale), static_cast<float>(again.scale), 1);
    glTranslatef(30, 40, 0);
    Font_ogl::write(again.s, false, FONT_TOPLEFT);
    EXPECT_EQ(textframe::text_mismatch(again.s, 30 * again.scale, 40 * again.scale, again.scale, again.colour,
                                       paper),
              "")
        << again.s << " " << again.scale;
  }
}

// A display list that records text keeps the glyphs' quads, never a line's texture, which may later
// hold another line: called after many other lines, it still draws its own text.
TEST_F(FontFrame, TextRecordedInAListTakesTheGlyphs) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  Font_ogl::write(C3_tpl<int>(50, 60, 0), "recorded", false, FONT_TOPLEFT);
  glEndList();
  for (int i = 0; i < static_cast<int>(drennik::Textlines::most) + 1; ++i)
    Font_ogl::write(C3_tpl<int>(0, 0, 0), "other " + std::to_string(i), false, FONT_TOPLEFT);
  fresh();
  glCallList(list);
  EXPECT_EQ(textframe::text_mismatch("recorded", 50, 60, 1, ink, paper), "");
  EXPECT_EQ(textframe::count(textframe::grab(0, 0, testgl::width, testgl::height), ink),
            textframe::lit_cells("recorded"));
  glDeleteLists(list, 1);
}

// Text written once more, moved and in another colour, is the same text moved: what an outline is made of.
TEST_F(FontFrame, GlyphsWrittenAgainMovedAndInAnotherColour) {
  const C3_tpl<int> dark(20, 20, 20);
  for (bool textured : {true, false}) {
    Font_ogl::use(textured ? FONT_GLYPHS : FONT_LISTS);
    fresh();
    glTranslatef(100, 50, 0);
    const std::string s = "Mouse grabbed.";
    Font_ogl::write_glyphs(s.c_str(), s.size(), FONT_CENTER, C3_tpl<float>(1, -1, 0), dark);
    EXPECT_EQ(textframe::text_mismatch(s, 100 - 42 + 1, 50 - 7 - 1, 1, dark, paper), "") << textured;
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(static_cast<int>(colour[0] * 255 + 0.5f), 20) << textured;
    fresh();
    Font_ogl::write_glyphs(s.c_str(), 5, FONT_TOPLEFT, C3_tpl<float>(30, 40, 0));
    EXPECT_EQ(textframe::text_mismatch("Mouse", 30, 40, 1, ink, paper), "") << textured;
  }
  Font_ogl::use(FONT_LINES);
}

}  // namespace
