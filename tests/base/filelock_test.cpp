// filelock_test.cpp: a lock known lost when its file is taken away under it, and taken again at the
// file's new self.
#include "base/filelock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace drennik {
namespace {

class FilelockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/drennik_filelock_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    path = dir + "/times.lock";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir, path;
};

// Removed under its holder, the file's next holder takes the new one; the first knows it holds
// nothing any more, and a second take of its own waits on the new holder.
TEST_F(FilelockTest, AFileRemovedUnderItsHolderIsSeen) {
  Filelock first;
  ASSERT_EQ(first.take(path, 0), Filelock::held);
  EXPECT_TRUE(first.holds());
  Filelock blocked;
  EXPECT_EQ(blocked.take(path, 100), Filelock::busy);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_FALSE(first.holds());
  Filelock second;
  ASSERT_EQ(second.take(path, 0), Filelock::held);
  EXPECT_TRUE(second.holds());
  EXPECT_EQ(first.take(path, 100), Filelock::busy);
  second.release();
  EXPECT_EQ(first.take(path, 100), Filelock::held);
}

TEST_F(FilelockTest, AFileReplacedUnderItsHolderIsSeen) {
  Filelock first;
  ASSERT_EQ(first.take(path, 0), Filelock::held);
  const std::string other = dir + "/other";
  std::FILE* made = std::fopen(other.c_str(), "w");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  EXPECT_FALSE(first.holds());
}

TEST_F(FilelockTest, AMissingFolderIsNoFile) {
  Filelock lock;
  EXPECT_EQ(lock.take(dir + "/no/times.lock", 0), Filelock::no_file);
  EXPECT_EQ(lock.why(), "its folder is missing");
  EXPECT_FALSE(lock.holds());
}

}  // namespace
}  // namespace drennik
