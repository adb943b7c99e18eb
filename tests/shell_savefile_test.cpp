// shell_savefile_test.cpp: a file written in pieces lands whole or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/savefile.h"

namespace drennik {
namespace {

// A file that cannot be opened reads as an empty string, which matches none of the contents
// expected below.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Entries of the directory other than . and .., so a stray fresh file shows.
int entries(const std::string& dir) {
  const std::string command = "ls -A '" + dir + "' | wc -l";
  FILE* list = popen(command.c_str(), "r");
  // Stays -1 when the listing cannot be run or read, a count no test expects.
  int count = -1;
  if (list != nullptr && fscanf(list, "%d", &count) != 1) count = -1;
  if (list != nullptr) pclose(list);
  return count;
}

// Each test gets a directory of its own holding one file, run, with the text old: an entry count
// of 1 afterwards means nothing was added.
class SavefileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/drennik_savefile_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    target = dir + "/run";
    // The unnamed stream closes at the end of the statement, so the text is written out before the
    // test body runs.
    std::ofstream(target) << "old";
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir, target;
};

TEST_F(SavefileTest, PiecesAppearOnlyWhenFinished) {
  Savefile file;
  ASSERT_TRUE(file.open(target));
  ASSERT_TRUE(file.write("new ", 4));
  ASSERT_TRUE(file.write("run", 3));
  EXPECT_EQ(slurp(target), "old");
  ASSERT_TRUE(file.finish());
  EXPECT_EQ(slurp(target), "new run");
  EXPECT_EQ(entries(dir), 1);
}

TEST_F(SavefileTest, AnUnfinishedFileLeavesTheOldOneAndNoTrace) {
  {
    // The inner block destroys file without finish(), which must drop the 4 bytes written.
    Savefile file;
    ASSERT_TRUE(file.open(target));
    ASSERT_TRUE(file.write("half", 4));
  }
  EXPECT_EQ(slurp(target), "old");
  EXPECT_EQ(entries(dir), 1);
}

TEST_F(SavefileTest, AMissingDirectoryFailsAtOpen) {
  Savefile file;
  EXPECT_FALSE(file.open(dir + "/no/such/run"));
  EXPECT_FALSE(file.write("x", 1));
  EXPECT_FALSE(file.finish());
  EXPECT_FALSE(Savefile::replace(dir + "/no/such/run", "x"));
}

TEST_F(SavefileTest, ALinkAtTheTargetIsReplacedNotFollowed) {
  const std::string other = dir + "/other";
  std::ofstream(other) << "keep";
  // symlink() fails on a name that exists, so the old file goes first.
  ASSERT_EQ(unlink(target.c_str()), 0);
  ASSERT_EQ(symlink(other.c_str(), target.c_str()), 0);
  ASSERT_TRUE(Savefile::replace(target, "mine"));
  EXPECT_EQ(slurp(other), "keep");
  EXPECT_EQ(slurp(target), "mine");
}

}  // namespace
}  // namespace drennik
