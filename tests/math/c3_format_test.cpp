// c3_format_test.cpp: the text form of a point, as the game prints positions.
#include <gtest/gtest.h>

#include <sstream>

#include "math/c3_format.h"

TEST(VectorText, WritesThreeNumbersWithBlanks) {
  std::ostringstream out;
  out << C3_tpl<float>(23.8332f, 40.7511f, -0.5f);
  EXPECT_EQ(out.str(), "23.8332 40.7511 -0.5");
}
