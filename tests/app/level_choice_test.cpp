// level_choice_test.cpp: the level a page's address asks for, taken or refused with a sentence.
#include "app/level_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each number from 1 to 6 goes in as text and must come back in level, with why left empty.
TEST(Levelchoice, TakesEachLevelPlayedInOrder) {
  for (int number = 1; number <= 6; ++number) {
    // Starts outside 1 to 6, so the check below passes only if the call stored the number.
    int level = 0;
    std::string why;
    EXPECT_TRUE(drennik::choose_level(std::to_string(number), level, why)) << number;
    EXPECT_EQ(level, number);
    EXPECT_EQ(why, "");
  }
}

TEST(Levelchoice, RefusesAnythingElseSayingWhy) {
  struct Case {
    const char* text;
    const char* why;
  };
  // Plain digits out of range are repeated bare, while other text is put in quotes, so that an
  // empty text or the blank in "3 " shows. The eleven digits of 99999999999, too many for a 32-bit
  // int, count as other text; the nine of 999999999 still count as a number.
  const Case cases[] = {
      {"0", "No such level: 0. The levels are 1 to 6, as in #level=3."},
      {"7", "No such level: 7. The levels are 1 to 6, as in #level=3."},
      {"999999999", "No such level: 999999999. The levels are 1 to 6, as in #level=3."},
      {"", "No such level: \"\". A level is a number from 1 to 6, as in #level=3."},
      {"three", "No such level: \"three\". A level is a number from 1 to 6, as in #level=3."},
      {"-1", "No such level: \"-1\". A level is a number from 1 to 6, as in #level=3."},
      {"3 ", "No such level: \"3 \". A level is a number from 1 to 6, as in #level=3."},
      {"99999999999", "No such level: \"99999999999\". A level is a number from 1 to 6, as in #level=3."},
  };
  for (const Case& c : cases) {
    // A playable level that no case names: finding 4 afterwards shows that a refusal leaves the
    // caller's level untouched.
    int level = 4;
    std::string why;
    EXPECT_FALSE(drennik::choose_level(c.text, level, why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
    EXPECT_EQ(level, 4) << c.text;
  }
}

}  // namespace
