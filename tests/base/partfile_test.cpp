// partfile_test.cpp: a file that grows under NAME.part: what it holds when cut short, what it will not
// open or replace, and what a full file or a size limit leaves in it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/partfile.h"
#include "support/dir_listing.h"
#include "support/file_bytes.h"

namespace drennik {
namespace {

using testdir::listing;
using testdir::read_file;
using testdir::write_file;

class PartfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/drennik_partfile_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    target = dir + "/run.demo";
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }
  std::string dir, target;
};

TEST_F(PartfileTest, GrowsBesideTheTargetAndTakesItsPlaceWhenFinished) {
  write_file(target, "old run\n");
  Partfile file;
  ASSERT_TRUE(file.open(target));
  EXPECT_EQ(file.part_path(), target + ".part");
  ASSERT_TRUE(file.append("head\n", 5));
  ASSERT_TRUE(file.append("f 1\n", 4));
  // Each piece is in the file as soon as it is appended; the target is untouched until the end.
  EXPECT_EQ(read_file(target + ".part"), "head\nf 1\n");
  EXPECT_EQ(read_file(target), "old run\n");
  ASSERT_TRUE(file.finish());
  EXPECT_EQ(read_file(target), "head\nf 1\n");
  EXPECT_EQ(listing(dir), "run.demo");
}

TEST_F(PartfileTest, AFileNeverFinishedStaysAsPart) {
  {
    Partfile file;
    ASSERT_TRUE(file.open(target));
    ASSERT_TRUE(file.append("head\n", 5));
  }
  EXPECT_EQ(read_file(target + ".part"), "head\n");
  EXPECT_EQ(listing(dir), "run.demo.part");
}

// What is already at NAME.part: a run that never ended is replaced, anything else is left as it is.
TEST_F(PartfileTest, OnlyALeftoverRegularPartIsReplaced) {
  const std::string part = target + ".part";
  const std::string elsewhere = dir + "/elsewhere";
  struct Case {
    const char* name;
    std::string make;  // shell command that puts something at part
    bool opens;
  };
  const Case cases[] = {
      {"nothing", "true", true},
      {"a run that never ended", "printf 'old\\n' > '" + part + "'", true},
      {"a link to another file",
       "printf 'keep\\n' > '" + elsewhere + "'; ln -s '" + elsewhere + "' '" + part + "'", false},
      {"a dangling link", "ln -s '" + elsewhere + "' '" + part + "'", false},
      {"a folder", "mkdir '" + part + "'", false},
      {"a FIFO", "mkfifo '" + part + "'", false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(std::system(("rm -rf '" + part + "' '" + elsewhere + "'; " + c.make).c_str()), 0) << c.name;
    Partfile file;
    EXPECT_EQ(file.open(target), c.opens) << c.name;
    if (c.opens) {
      EXPECT_TRUE(file.append("new\n", 4)) << c.name;
      EXPECT_EQ(read_file(part), "new\n") << c.name;
    } else {
      struct stat st {};
      EXPECT_EQ(lstat(part.c_str(), &st), 0) << c.name << ": it is gone";
      EXPECT_FALSE(S_ISREG(st.st_mode)) << c.name << ": made a file";
    }
    // A link's target is never written, nor made.
    EXPECT_EQ(read_file(elsewhere), c.make.find("keep") != std::string::npos ? "keep\n" : "") << c.name;
    EXPECT_EQ(access(elsewhere.c_str(), F_OK) == 0, c.make.find("keep") != std::string::npos) << c.name;
  }
}

TEST_F(PartfileTest, NeverRenamedOverSomethingThatIsNotAFile) {
  for (const char* make : {"mkdir", "mkfifo"}) {
    ASSERT_EQ(std::system(("rm -rf '" + target + "'; " + make + " '" + target + "'").c_str()), 0);
    Partfile file;
    ASSERT_TRUE(file.open(target)) << make;
    ASSERT_TRUE(file.append("run\n", 4)) << make;
    EXPECT_FALSE(file.finish()) << make;
    struct stat st {};
    ASSERT_EQ(lstat(target.c_str(), &st), 0) << make;
    EXPECT_FALSE(S_ISREG(st.st_mode)) << make;
    EXPECT_EQ(read_file(target + ".part"), "run\n") << make;
  }
}

// Under a size limit the last piece that does not fit is taken back whole: the file ends where a
// whole piece ended, and takes nothing after.
TEST_F(PartfileTest, APieceTheDiskRefusesIsTakenBackWhole) {
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &before), 0);
  rlimit limit{}, old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  limit.rlim_cur = 100;
  limit.rlim_max = old.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  Partfile file;
  const bool opened = file.open(target);
  const std::string piece = "f 16 16 0\nK 110 0 0\nk 110 0 0\n";  // 30 bytes
  int taken = 0;
  while (opened && taken < 10 && file.append(piece.data(), piece.size())) ++taken;
  const bool after = file.append("x\n", 2);
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &before, nullptr);
  ASSERT_TRUE(opened);
  EXPECT_EQ(taken, 3);
  EXPECT_FALSE(after);
  EXPECT_TRUE(file.failed());
  EXPECT_EQ(read_file(target + ".part"), piece + piece + piece);
  EXPECT_FALSE(file.finish());
  EXPECT_EQ(listing(dir), "run.demo.part");
}

// A run being recorded holds its FILE.part: a second run to the same name is refused at its start,
// and the first goes on and lands whole.
TEST_F(PartfileTest, APartAnotherRunIsWritingIsLeftAlone) {
  Partfile first;
  ASSERT_TRUE(first.open(target));
  ASSERT_TRUE(first.append("first\n", 6));
  Partfile second;
  EXPECT_FALSE(second.open(target));
  EXPECT_TRUE(second.busy());
  ASSERT_TRUE(first.append("more\n", 5));
  ASSERT_TRUE(first.finish());
  EXPECT_EQ(read_file(target), "first\nmore\n");
  // Once the first has ended, the name is free again.
  Partfile third;
  EXPECT_TRUE(third.open(target));
  EXPECT_FALSE(third.busy());
}

// Removed or replaced under the writer, FILE.part no longer holds the run: it is not said kept, and
// nothing is renamed into the run's place.
TEST_F(PartfileTest, APartTakenAwayIsNotSaidKept) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    Partfile file;
    ASSERT_TRUE(file.open(target));
    ASSERT_TRUE(file.append("run\n", 4));
    EXPECT_TRUE(file.kept());
    ASSERT_EQ(::unlink(file.part_path().c_str()), 0);
    if (replaced) write_file(file.part_path(), "another's\n");
    EXPECT_FALSE(file.kept());
    EXPECT_FALSE(file.finish());
    EXPECT_FALSE(file.kept());
    EXPECT_EQ(listing(dir), replaced ? "run.demo.part" : "");
    ::unlink(file.part_path().c_str());
  }
}

// Past its limit a file takes no piece more, and says so; what it holds stays whole.
TEST_F(PartfileTest, APiecePastTheLimitIsRefusedWhole) {
  Partfile file;
  ASSERT_TRUE(file.open(target, 10));
  EXPECT_TRUE(file.append("0123456", 7));
  EXPECT_TRUE(file.append("789", 3));
  EXPECT_FALSE(file.too_large());
  EXPECT_FALSE(file.append("x", 1));
  EXPECT_TRUE(file.too_large());
  EXPECT_FALSE(file.append("", 0));
  EXPECT_FALSE(file.finish());
  EXPECT_EQ(read_file(target + ".part"), "0123456789");
}

}  // namespace
}  // namespace drennik
