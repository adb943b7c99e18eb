// own_level_test.cpp: a level of one's own from its bytes: a source compiles to what the level kit
// ships, a level file is taken whole or refused with what is wrong, and the start is tried.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/file_bytes.h"
#include "world/block.h"
#include "world/levels.h"
#include "world/own_level.h"

using drennik::Ownlevel;

namespace {

// Handed to each read and take below as the distance a start must keep from walls. The refusal
// texts further down spell it out as 0.12, so a new value here needs those strings changed too.
constexpr float margin = 0.12f;

// Both branches end in a slash, so callers append relative paths directly. Without the variable
// the result depends on the working directory, which must then lie two levels below the sources.
std::string source_dir() {
  const char* dir = std::getenv("DRENNIK_SOURCE_DIR");
  return dir ? std::string(dir) + "/" : std::string("../../");
}

// Builds the tree bytes by hand: 1 opens a split block and its eight children follow, 2 is a solid
// leaf, 3 an empty one.
std::string records(std::initializer_list<int> bytes) {
  std::string text;
  for (const int b : bytes) text += static_cast<char>(b);
  return text;
}

// Every shipped level, from its source, is the level the game ships, starting where the game starts it.
TEST(Ownlevel, ShippedSourcesReadAsTheShippedLevels) {
  for (int number = 1; drennik::Levels::played(number); ++number) {
    const drennik::Level& level = drennik::Levels::at(number);
    SCOPED_TRACE(level.file);
    Ownlevel own;
    std::string why;
    ASSERT_TRUE(own.read(source_dir() + "levels/" + level.file + ".lvl", margin, why)) << why;
    // Compared byte for byte, so a level source changed without its compiled file in data fails
    // here.
    EXPECT_EQ(own.tree, testdir::read_file(source_dir() + "data/" + level.file));
    EXPECT_TRUE(own.own_start);
    EXPECT_EQ(own.start, level.start);
    EXPECT_EQ(own.name, std::string(level.file) + ".lvl");
  }
}

// A single newline after the tree is accepted and stays in the stored bytes. Tree bytes carry no
// start, so the sandbox's is used and own_start stays false.
TEST(Ownlevel, LevelFileTakenAsItIsStartingAsTheSandbox) {
  const std::string shipped = testdir::read_file(source_dir() + "data/save");
  Ownlevel own;
  std::string why;
  ASSERT_TRUE(own.take("dir/save", shipped + "\n", margin, why)) << why;
  EXPECT_EQ(own.tree, shipped + "\n");
  EXPECT_FALSE(own.own_start);
  EXPECT_EQ(own.start, drennik::Levels::sandbox().start);
  EXPECT_EQ(own.name, "save");
  EXPECT_EQ(own.path, "dir/save");
  EXPECT_TRUE(own.where.empty());
}

TEST(Ownlevel, EachBadFileRefusedWithWhatIsWrong) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  // Nine bytes, so in the case that appends a newline and \x02 the newline is byte 10 and the
  // refused byte is 11, counting from one.
  const std::string seven_solid = records({1, 3, 2, 2, 2, 2, 2, 2, 2});
  std::string deep;
  // Each round writes a split and only seven leaves, so the next round's split becomes the eighth
  // child. The eighth split sits at level 7 and its children would be at level 8; the nesting must
  // be reported although the bytes also end early.
  for (int level = 0; level < 8; ++level) deep += records({1, 3, 3, 3, 3, 3, 3, 3});
  // The chequerboard has 18 * 18 * 18 / 2 = 2916 lone cells of 6 faces, 17496 in all. The binary
  // case passes its length of 6 because a plain literal would stop at the first zero byte.
  const Case cases[] = {
      {"empty", "", "empty: no level in it"},
      {"blanks only", " \n\t", "empty: no level in it"},
      {"a root leaf", records({2}),
       "the whole cube is one block: the game would load it as eight solid blocks"},
      {"cut", records({1, 2, 2}), "damaged: it ends before its tree is complete"},
      {"cut in a child", records({1, 1, 2, 2, 2, 2, 2, 2, 2}),
       "damaged: it ends before its tree is complete"},
      {"a byte that is no block", records({1, 2, 2, 0x41, 2, 2, 2, 2, 2}),
       "damaged: byte 4 is 0x41, no block"},
      {"bytes after the tree", seven_solid + "\n\x02", "damaged: bytes after its tree, from byte 11"},
      {"deeper than blocks are placed", deep, "damaged: its tree nests deeper than 7 levels"},
      {"binary",
       std::string("\x7f"
                   "ELF\0\0",
                   6),
       "not a level (a level file holds blocks, a level source begins with 'depth')"},
      {"text", "# notes\nsolid 0 0 0 1 1 1\n",
       "not a level (a level file holds blocks, a level source begins with 'depth')"},
      {"a source's bad line", "# mine\ndepth 2\nsolid 0 0 0 5 1 1\n",
       "damaged: line 3: box outside the grid of 4 cells or empty"},
      {"a source all empty", "depth 2\n",
       "damaged: the whole cube is empty: the game would load it as eight solid blocks"},
      {"a start in a wall", "depth 1\nsolid 0 0 0 1 1 1\nstart 39.9 20 20\n",
       "the start 39.9 20 20 is inside a wall or closer than 0.12 to one"},
      // A chequerboard of the smallest cells, 18 along each edge, around the start: the game would
      // crawl through it.
      {"more walls than are drawn in time", "depth 7\nlattice 55 55 55 73 73 73\nstart 0.3 0.3 0.3\n",
       "17496 wall faces, more than the 16000 the game draws at 30 frames a second"},
      {"a start past a face", "depth 1\nsolid 0 0 0 1 1 1\nstart 60 20 80.5\n",
       "the start 60 20 80.5 is outside the cube"},
      {"the sandbox's start in a wall", records({1, 2, 3, 3, 3, 3, 3, 3, 3}),
       "the start 0 0.4 0 (the sandbox's, as the file names none) is inside a wall or closer than 0.12 to "
       "one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ownlevel own;
    std::string why;
    EXPECT_FALSE(own.take("f", c.bytes, margin, why));
    // The whole message is compared, so any rewording of a refusal has to be repeated in the
    // table.
    EXPECT_EQ(why, c.why);
  }
}

TEST(Ownlevel, SourceStartsAtItsStartLine) {
  Ownlevel own;
  std::string why;
  // At depth 1 a cell is 40 units wide, so x = 60 is 20 clear of the solid corner, and z = 79.5 is
  // still inside the 80 unit cube.
  ASSERT_TRUE(
      own.take("a/b/c.lvl", "depth 1  # two by two\nsolid 0 0 0 1 1 1\nstart 60 20 79.5\n", margin, why))
      << why;
  EXPECT_TRUE(own.own_start);
  EXPECT_EQ(own.start, (C3_tpl<float>{60, 20, 79.5f}));
  EXPECT_EQ(own.name, "c.lvl");
  EXPECT_EQ(own.tree, records({1, 2, 3, 3, 3, 3, 3, 3, 3}));
}

}  // namespace
