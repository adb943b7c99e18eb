// savefile_test.cpp: a file written in pieces lands whole or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/savefile.h"
#include "support/dir_listing.h"
#include "support/file_bytes.h"

namespace drennik {
namespace {

using testdir::read_file;

class SavefileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/drennik_savefile_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    target = dir + "/run";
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
  EXPECT_EQ(read_file(target), "old");
  ASSERT_TRUE(file.finish());
  EXPECT_EQ(read_file(target), "new run");
  EXPECT_EQ(testdir::listing(dir), "run");
}

TEST_F(SavefileTest, AnUnfinishedFileLeavesTheOldOneAndNoTrace) {
  {
    Savefile file;
    ASSERT_TRUE(file.open(target));
    ASSERT_TRUE(file.write("half", 4));
  }
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(testdir::listing(dir), "run");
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
  ASSERT_EQ(unlink(target.c_str()), 0);
  ASSERT_EQ(symlink(other.c_str(), target.c_str()), 0);
  ASSERT_TRUE(Savefile::replace(target, "mine"));
  EXPECT_EQ(read_file(other), "keep");
  EXPECT_EQ(read_file(target), "mine");
}

}  // namespace
}  // namespace drennik
