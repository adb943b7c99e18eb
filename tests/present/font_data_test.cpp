// font_data_test.cpp: every cell of every glyph against the font's chart, and the clear rims.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "present/font_data.h"
#include "present/font_ogl.h"

namespace {

// Holds the font table to a second copy of the glyphs, written out below as hexadecimal rows, and
// to rules that need no copy. chart_set turns one chart entry into a set or clear answer per cell,
// and the full comparison puts that answer beside Font_data's get_field, which gives '.' for a set
// cell and ' ' for a clear one. chart_set relies on the fixed layout of the row strings, which the
// first test checks. The remaining tests ask the font directly about clear rims, lookups out of
// range, cell size and the lowest rows. They share no changing state, so they can run in any
// order.
struct Chart {
  int code;
  const char* rows;  // rows 1 to 12, two hexadecimal digits each, 0x10 for column 0
};

// The font chart, rows 0 and 13 left out because they are clear.
const Chart chart[] = {
    {33, "00 04 04 04 04 04 04 04 00 04 00 00"},  {34, "00 0A 0A 0A 00 00 00 00 00 00 00 00"},
    {35, "00 00 0A 0A 1F 0A 1F 0A 0A 00 00 00"},  {36, "00 04 0F 14 14 0E 05 05 1E 04 00 00"},
    {37, "00 09 15 0A 02 04 08 0A 15 12 00 00"},  {38, "00 00 08 14 14 08 14 13 12 0D 00 00"},
    {39, "00 04 04 04 00 00 00 00 00 00 00 00"},  {40, "02 04 04 08 08 08 08 08 04 04 02 00"},
    {41, "08 04 04 02 02 02 02 02 04 04 08 00"},  {42, "00 00 04 15 1F 0E 1F 15 04 00 00 00"},
    {43, "00 00 00 04 04 1F 04 04 00 00 00 00"},  {44, "00 00 00 00 00 00 00 00 06 04 08 00"},
    {45, "00 00 00 00 00 1F 00 00 00 00 00 00"},  {46, "00 00 00 00 00 00 00 00 04 0E 04 00"},
    {47, "00 01 01 02 02 04 08 08 10 10 00 00"},  {48, "00 04 0A 11 11 11 11 11 0A 04 00 00"},
    {49, "00 04 0C 14 04 04 04 04 04 1F 00 00"},  {50, "00 0E 11 11 01 02 04 08 10 1F 00 00"},
    {51, "00 1F 01 02 04 0E 01 01 11 0E 00 00"},  {52, "00 02 02 06 0A 0A 12 1F 02 02 00 00"},
    {53, "00 1F 10 10 16 19 01 01 11 0E 00 00"},  {54, "00 0E 11 10 10 1E 11 11 11 0E 00 00"},
    {55, "00 1F 01 02 02 04 04 08 08 08 00 00"},  {56, "00 0E 11 11 11 0E 11 11 11 0E 00 00"},
    {57, "00 0E 11 11 11 0F 01 01 11 0E 00 00"},  {58, "00 00 00 04 0E 04 00 00 04 0E 04 00"},
    {59, "00 00 00 04 0E 04 00 00 06 04 08 00"},  {60, "00 01 02 04 08 10 08 04 02 01 00 00"},
    {61, "00 00 00 00 1F 00 00 1F 00 00 00 00"},  {62, "00 10 08 04 02 01 02 04 08 10 00 00"},
    {63, "00 0E 11 11 01 02 04 04 00 04 00 00"},  {64, "00 0E 11 11 13 15 15 16 10 0F 00 00"},
    {65, "00 04 0A 11 11 11 1F 11 11 11 00 00"},  {66, "00 1E 09 09 09 0E 09 09 09 1E 00 00"},
    {67, "00 0E 11 10 10 10 10 10 11 0E 00 00"},  {68, "00 1E 09 09 09 09 09 09 09 1E 00 00"},
    {69, "00 1F 10 10 10 1E 10 10 10 1F 00 00"},  {70, "00 1F 10 10 10 1E 10 10 10 10 00 00"},
    {71, "00 0E 11 10 10 10 13 11 11 0E 00 00"},  {72, "00 11 11 11 11 1F 11 11 11 11 00 00"},
    {73, "00 0E 04 04 04 04 04 04 04 0E 00 00"},  {74, "00 07 02 02 02 02 02 02 12 0C 00 00"},
    {75, "00 11 11 12 14 18 14 12 11 11 00 00"},  {76, "00 10 10 10 10 10 10 10 10 1F 00 00"},
    {77, "00 11 11 1B 15 15 11 11 11 11 00 00"},  {78, "00 11 19 19 15 15 13 13 11 11 00 00"},
    {79, "00 0E 11 11 11 11 11 11 11 0E 00 00"},  {80, "00 1E 11 11 11 1E 10 10 10 10 00 00"},
    {81, "00 0E 11 11 11 11 11 11 15 0E 01 00"},  {82, "00 1E 11 11 11 1E 14 12 11 11 00 00"},
    {83, "00 0E 11 10 10 0E 01 01 11 0E 00 00"},  {84, "00 1F 04 04 04 04 04 04 04 04 00 00"},
    {85, "00 11 11 11 11 11 11 11 11 0E 00 00"},  {86, "00 11 11 11 11 0A 0A 0A 04 04 00 00"},
    {87, "00 11 11 11 11 15 15 15 15 0A 00 00"},  {88, "00 11 11 0A 0A 04 0A 0A 11 11 00 00"},
    {89, "00 11 11 0A 0A 04 04 04 04 04 00 00"},  {90, "00 1F 01 02 02 04 08 08 10 1F 00 00"},
    {91, "0E 08 08 08 08 08 08 08 08 08 0E 00"},  {92, "00 10 10 08 08 04 02 02 01 01 00 00"},
    {93, "0E 02 02 02 02 02 02 02 02 02 0E 00"},  {94, "00 04 0A 11 00 00 00 00 00 00 00 00"},
    {95, "00 00 00 00 00 00 00 00 00 00 1F 00"},  {96, "04 02 00 00 00 00 00 00 00 00 00 00"},
    {97, "00 00 00 00 0E 01 0F 11 13 0D 00 00"},  {98, "00 10 10 10 1E 11 11 11 11 1E 00 00"},
    {99, "00 00 00 00 0E 11 10 10 11 0E 00 00"},  {100, "00 01 01 01 0F 11 11 11 11 0F 00 00"},
    {101, "00 00 00 00 0E 11 1F 10 11 0E 00 00"}, {102, "00 06 09 08 08 1E 08 08 08 08 00 00"},
    {103, "00 00 00 00 0E 11 11 11 0F 01 11 0E"}, {104, "00 10 10 10 16 19 11 11 11 11 00 00"},
    {105, "00 00 04 00 0C 04 04 04 04 0E 00 00"}, {106, "00 00 02 00 06 02 02 02 02 12 12 0C"},
    {107, "00 10 10 10 12 14 18 14 12 11 00 00"}, {108, "00 0C 04 04 04 04 04 04 04 0E 00 00"},
    {109, "00 00 00 00 1A 15 15 15 15 11 00 00"}, {110, "00 00 00 00 16 19 11 11 11 11 00 00"},
    {111, "00 00 00 00 0E 11 11 11 11 0E 00 00"}, {112, "00 00 00 00 1E 11 11 11 1E 10 10 10"},
    {113, "00 00 00 00 0F 11 11 11 0F 01 01 01"}, {114, "00 00 00 00 16 19 10 10 10 10 00 00"},
    {115, "00 00 00 00 0E 11 0C 02 11 0E 00 00"}, {116, "00 00 08 08 1E 08 08 08 09 06 00 00"},
    {117, "00 00 00 00 11 11 11 11 13 0D 00 00"}, {118, "00 00 00 00 11 11 11 0A 0A 04 00 00"},
    {119, "00 00 00 00 11 11 15 15 15 0A 00 00"}, {120, "00 00 00 00 11 0A 04 04 0A 11 00 00"},
    {121, "00 00 00 00 11 11 11 13 0D 01 11 0E"}, {122, "00 00 00 00 1F 02 04 08 10 1F 00 00"},
    {123, "03 04 04 04 04 18 04 04 04 04 03 00"}, {124, "00 04 04 04 04 04 04 04 04 04 00 00"},
    {125, "18 04 04 04 04 03 04 04 04 04 18 00"}, {126, "00 09 15 12 00 00 00 00 00 00 00 00"},
};

// Whether the chart sets column x of row y (0 to 13) of its entry.
bool chart_set(const Chart& c, int x, int y) {
  // Rows 0 and 13 and column 5 have no bits in the chart and count as clear. The row check also
  // keeps the offset below inside the string: row 0 would begin three characters before it. x must
  // not be negative, as it becomes a shift count.
  if (y < 1 || y > 12 || x > 4) return false;
  // Each row takes three characters, two digits and a blank, so row 5 starts at offset 12; for '#'
  // that gives "1F", a full row.
  const std::string hex(c.rows + (y - 1) * 3, 2);
  const long bits = std::strtol(hex.c_str(), nullptr, 16);
  // Column 0 is bit 4 and column 4 is bit 0: 0A is binary 01010, which sets columns 1 and 3.
  return (bits & (0x10 >> x)) != 0;
}

TEST(FontData, ChartCoversEveryPrintableCharacterOnce) {
  // An assertion that stops the test, because the loop below indexes 94 entries and a shorter
  // chart would be read past its end. Codes 33 to 126 make 94.
  ASSERT_EQ(sizeof(chart) / sizeof(chart[0]), 94u);
  for (int i = 0; i < 94; ++i) {
    // Tying each code to its index rules out gaps, duplicates and swapped entries in one check.
    EXPECT_EQ(chart[i].code, 33 + i);
    // Twelve pairs of digits and eleven blanks make 35 characters. chart_set steps through the
    // string by that spacing, so a dropped digit would shift the rows after it.
    EXPECT_EQ(std::string(chart[i].rows).size(), 35u) << chart[i].code;
  }
}

TEST(FontData, EveryCellOfEveryGlyphMatchesTheChart) {
  const Font_data font;
  int compared = 0;
  for (const Chart& c : chart) {
    for (int y = 0; y < 14; ++y) {
      // Runs to column 5, one past the chart's bits, so a stray cell in the gap column fails here
      // too.
      for (int x = 0; x < 6; ++x) {
        const char want = chart_set(c, x, y) ? '.' : ' ';
        EXPECT_EQ(font.get_field(c.code, x, y), want)
            << "glyph " << c.code << " '" << char(c.code) << "' column " << x << " row " << y;
        ++compared;
      }
    }
  }
  // 84 is 6 columns by 14 rows. The count shows that the loops really visited the whole table and
  // did not pass by comparing nothing.
  EXPECT_EQ(compared, 94 * 84);
}

// Asks the font alone, so the rims stay checked even if the chart or chart_set changes.
TEST(FontData, RowsZeroAndThirteenAndColumnFiveAreClearEverywhere) {
  const Font_data font;
  for (int ch = 33; ch <= 126; ++ch) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(font.get_field(ch, x, 0), ' ') << ch << " column " << x;
      EXPECT_EQ(font.get_field(ch, x, 13), ' ') << ch << " column " << x;
    }
    for (int y = 0; y < 14; ++y) EXPECT_EQ(font.get_field(ch, 5, y), ' ') << ch << " row " << y;
  }
}

// A glyph left blank in both the font and the chart would pass the comparison above; this catches
// it.
TEST(FontData, EveryGlyphLightsSomeCell) {
  const Font_data font;
  for (int ch = 33; ch <= 126; ++ch) {
    int lit = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 6; ++x) lit += font.get_field(ch, x, y) == '.';
    EXPECT_GT(lit, 0) << ch;
  }
}

// Codes 32 and 127 lie just outside the table on either side, and -128 is the lowest value a
// signed 8-bit char can hold. Columns and rows are tried just past both ends as well.
TEST(FontData, LookupsOffTheTableAnswerABlank) {
  struct Case {
    int ch, x, y;
  };
  // Each of these would be a set cell of '#' ('#' row 5 is full) or 'A' if the bound slipped.
  const Case cases[] = {
      {32, 2, 5},  {127, 2, 5}, {-1, 2, 5},  {-128, 0, 0}, {1000, 2, 5}, {35, 6, 5}, {35, -1, 5},
      {35, 2, 14}, {35, 2, -1}, {35, 99, 5}, {0, 0, 0},    {65, 0, 14},  {65, 6, 7}, {65, -1, 7},
  };
  const Font_data font;
  for (const Case& c : cases) {
    EXPECT_EQ(font.get_field(c.ch, c.x, c.y), ' ') << c.ch << " " << c.x << " " << c.y;
    // Font_ogl has its own static lookup, which must give the same blank for the same arguments.
    EXPECT_EQ(Font_ogl::get_field(c.ch, c.x, c.y), ' ') << c.ch << " " << c.x << " " << c.y;
  }
  // The neighbours of those lookups inside the table are set, so the bounds are what answered.
  EXPECT_EQ(font.get_field(35, 0, 5), '.');
  EXPECT_EQ(font.get_field(35, 4, 5), '.');
  EXPECT_EQ(font.get_field(65, 0, 7), '.');
}

// The loops in these tests write 6 and 14 as plain numbers, so a change of cell size has to be
// carried through them as well.
TEST(FontData, CellSizeIsSixByFourteen) {
  EXPECT_EQ(Font_data().dx(), 6);
  EXPECT_EQ(Font_data().dy(), 14);
  EXPECT_EQ(Font_ogl::dx(), 6);
  EXPECT_EQ(Font_ogl::dy(), 14);
}

// The lowest row a glyph reaches, -1 for none.
int lowest_row(int ch) {
  const Font_data font;
  int lowest = -1;
  // Rows must be scanned from the top down: each set cell overwrites the result, so the last one
  // found is the lowest.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 6; ++x)
      if (font.get_field(ch, x, y) == '.') lowest = y;
  return lowest;
}

TEST(FontData, DescendersReachRowTwelveAndTheStopSitsLow) {
  // The std::string matters: looping over the bare literal would also visit its terminating zero,
  // which has no glyph and would give -1.
  for (char ch : std::string("gjpqy")) EXPECT_EQ(lowest_row(ch), 12) << ch;
  for (char ch : std::string("AZ09ax")) EXPECT_EQ(lowest_row(ch), 10) << ch;
  const Font_data font;
  for (int y = 0; y < 14; ++y) {
    bool lit = false;
    for (int x = 0; x < 6; ++x) lit = lit || font.get_field('.', x, y) == '.';
    // Compares both ways: rows 9 to 11 must each have a set cell, and the other eleven rows must
    // have none.
    EXPECT_EQ(lit, y >= 9 && y <= 11) << "row " << y;
  }
}

}  // namespace
