// savefile_test.cpp: a file written in pieces lands whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "base/savefile.h"
#include "support/dir_listing.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

namespace drennik {
namespace {

using testdir::read_file;

// Runs Savefile on real files and compares bytes, permissions and folder listings afterwards. Each
// test starts in a fresh folder holding one file, run, with the bytes old, so a damaged target and
// a leftover beside it both show. Files are written either in steps, by open, write and finish, or
// in one call, by replace or create_first_free; check_target only judges a path. Some expectations
// depend on whether the tests run as root, who may make device nodes, mount file systems and write
// into any folder.
class SavefileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen letters over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/drennik_savefile_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    target = dir + "/run";
    std::ofstream(target) << "old";
  }
  // rm takes away links themselves, not what they lead to, and clears the FIFOs and folders that
  // tests leave here.
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir, target;
};

TEST_F(SavefileTest, PiecesAppearOnlyWhenFinished) {
  Savefile file;
  ASSERT_TRUE(file.open(target));
  ASSERT_TRUE(file.write("new ", 4));
  ASSERT_TRUE(file.write("run", 3));
  // Both pieces have been accepted by now, yet a reader of the target still sees the old bytes;
  // only finish changes that.
  EXPECT_EQ(read_file(target), "old");
  ASSERT_TRUE(file.finish());
  EXPECT_EQ(read_file(target), "new run");
  EXPECT_EQ(testdir::listing(dir), "run");
}

TEST_F(SavefileTest, AnUnfinishedFileLeavesTheOldOneAndNoTrace) {
  {
    // The inner block ends the Savefile's life without finish, so its destructor has to clear away
    // the half-written bytes before the listing below.
    Savefile file;
    ASSERT_TRUE(file.open(target));
    ASSERT_TRUE(file.write("half", 4));
  }
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(testdir::listing(dir), "run");
}

// A file replaced keeps its permissions, a private one private; a new one is an ordinary file's.
TEST_F(SavefileTest, AReplacedFileKeepsItsPermissions) {
  // The mask belongs to the whole process, so it is fixed here for a known result and the caller's
  // is put back at the end.
  const mode_t mask = ::umask(022);
  // A plainly created file would get 0666 & ~022 = 0644, so the other four modes pass only if the
  // old file's mode is carried over.
  for (const mode_t mode : {0600, 0640, 0644, 0400, 0755}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(Savefile::replace(target, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // 07777 drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(read_file(target), "new");
  }
  for (const mode_t made_mask : {022, 077}) {
    SCOPED_TRACE(made_mask);
    ::umask(made_mask);
    // The mask goes into the name in decimal, fresh18 and fresh63, so each round makes a file that
    // was not there before.
    const std::string fresh = dir + "/fresh" + std::to_string(made_mask);
    ASSERT_TRUE(Savefile::replace(fresh, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // 022 gives 0644 and 077 gives 0600.
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~made_mask);
  }
  ::umask(mask);
}

TEST_F(SavefileTest, AMissingDirectoryFailsAtOpen) {
  Savefile file;
  EXPECT_FALSE(file.open(dir + "/no/such/run"));
  // After a failed open the object must still take these calls and answer false.
  EXPECT_FALSE(file.write("x", 1));
  EXPECT_FALSE(file.finish());
  EXPECT_FALSE(Savefile::replace(dir + "/no/such/run", "x"));
}

// What stands at path, as a test compares it: a file with its bytes, a link with what it leads to.
std::string what_is(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself; stat would report what it leads to, and a dangling link would
  // pass for nothing.
  if (lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) {
    // readlink adds no terminating zero, so the buffer starts zeroed and its last byte is never
    // offered.
    char end[256] = {};
    if (readlink(path.c_str(), end, sizeof end - 1) < 0) return "a link";
    return std::string("a link to ") + end;
  }
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode)) return "a device";
  return "a file holding " + read_file(path);
}

// Every kind of name a writer may find at its target, written once with links refused (the working
// directory) and once with the player's own links followed (settings, best times).
TEST_F(SavefileTest, OnlyARegularFileIsReplacedAndNothingElseIsOpened) {
  struct Case {
    const char* kind;
    Links links;
    bool written;
    const char* why;
    const char* after;  // at the target
    const char* other;  // the file "other", which links lead to
  } const cases[] = {
      {"regular", Links::refused, true, "", "a file holding new", "a file holding keep"},
      {"missing", Links::refused, true, "", "a file holding new", "a file holding keep"},
      {"directory", Links::refused, false, "it is a directory, not a regular file", "a directory",
       "a file holding keep"},
      {"fifo", Links::refused, false, "it is a FIFO, not a regular file", "a FIFO", "a file holding keep"},
      {"device", Links::refused, false, "it is a device, not a regular file", "a device",
       "a file holding keep"},
      {"link", Links::refused, false, "it is a link, not a regular file", "a link to other",
       "a file holding keep"},
      {"dangling", Links::refused, false, "it is a link, not a regular file", "a link to missing",
       "a file holding keep"},
      {"regular", Links::owned_followed, true, "", "a file holding new", "a file holding keep"},
      {"fifo", Links::owned_followed, false, "it is a FIFO, not a regular file", "a FIFO",
       "a file holding keep"},
      {"link", Links::owned_followed, true, "", "a link to other", "a file holding new"},
      {"dangling", Links::owned_followed, false, "it is a link to no regular file of yours",
       "a link to missing", "a file holding keep"},
      {"link to fifo", Links::owned_followed, false, "it is a link to no regular file of yours",
       "a link to pipe", "a file holding keep"},
  };
  for (const Case& c : cases) {
    const std::string kind = c.kind;
    const std::string links = c.links == Links::refused ? "refused" : "followed";
    SCOPED_TRACE(kind + ", links " + links);
    // Only this row is passed over; GTEST_SKIP would end the whole test.
    if (kind == "device" && geteuid() != 0) {
      std::cout << "[  SKIPPED ] the device row: only root may make a device node" << std::endl;
      continue;
    }
    // The star stands outside the quotes so that the shell expands it: the folder is emptied but
    // stays.
    std::system(("rm -rf '" + dir + "'/*").c_str());
    // Made anew for each row, since a followed link leaves new in it.
    testdir::write_file(dir + "/other", "keep");
    const std::string at = dir + "/run";
    if (kind == "regular") testdir::write_file(at, "old");
    if (kind == "directory") {
      ASSERT_EQ(mkdir(at.c_str(), 0700), 0);
    }
    if (kind == "fifo") {
      ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
    }
    // The same device as /dev/null.
    if (kind == "device") {
      ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    }
    if (kind == "link") {
      // A relative link is resolved from its own folder, so this leads to dir/other while what_is
      // prints just the short name.
      ASSERT_EQ(symlink("other", at.c_str()), 0);
    }
    if (kind == "dangling") {
      ASSERT_EQ(symlink("missing", at.c_str()), 0);
    }
    if (kind == "link to fifo") {
      ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
      ASSERT_EQ(symlink("pipe", at.c_str()), 0);
    }
    const std::string before = testdir::listing(dir);
    std::string why;
    EXPECT_EQ(Savefile::replace(at, "new", &why, c.links), c.written);
    EXPECT_EQ(why, c.written ? "" : c.why);
    EXPECT_EQ(what_is(at), c.after);
    EXPECT_EQ(what_is(dir + "/other"), c.other);
    // No fresh file is left beside the target, whatever happened.
    EXPECT_EQ(testdir::listing(dir), kind == "missing" ? "other run" : before);
  }
}

// Numbered copies (pictures, backups of the level): each new one takes the first name free and
// leaves what is there, anything at all, as it was.
TEST_F(SavefileTest, AFirstFreeNameIsTakenAndNothingThereIsReplaced) {
  // Turns a number into a path; create_first_free asks it for the names to try.
  const auto copy = [this](unsigned n) { return dir + "/copy_" + std::to_string(n); };
  std::ofstream(copy(0)) << "zero";
  ASSERT_EQ(mkdir(copy(1).c_str(), 0700), 0);
  // This link leads to the fixture's own file, so writing through it would show as a changed old
  // below.
  ASSERT_EQ(symlink(target.c_str(), copy(2).c_str()), 0);
  std::string chosen;
  ASSERT_TRUE(Savefile::create_first_free(copy, "three", chosen));
  // 0 is a file, 1 a folder and 2 a link, so 3 is the first free name.
  EXPECT_EQ(chosen, copy(3));
  EXPECT_EQ(read_file(copy(3)), "three");
  EXPECT_EQ(read_file(copy(0)), "zero");
  EXPECT_EQ(read_file(target), "old");

  // A thousand taken: none is written over, and the caller can tell that from a failure to write.
  for (unsigned n = 4; n < 1000; ++n) std::ofstream(copy(n)) << "taken";
  // Numbers 0 to 999 are all taken now, and the search gives up there.
  EXPECT_FALSE(Savefile::create_first_free(copy, "more", chosen));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(read_file(copy(999)), "taken");

  // A failure to write is told by name.
  std::string why;
  const auto missing = [this](unsigned n) { return dir + "/no/such/" + std::to_string(n); };
  EXPECT_FALSE(Savefile::create_first_free(missing, "x", chosen, &why));
  EXPECT_NE(errno, EEXIST);
  // A missing folder is not mistaken for a taken name: the search stops at number 0, and chosen
  // tells which path failed.
  EXPECT_EQ(chosen, missing(0));
  EXPECT_FALSE(why.empty());
}

TEST_F(SavefileTest, ATargetIsCheckedBeforeARunIsWrittenToIt) {
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  // 0500 lets the owner list and enter the folder but not create anything in it.
  ASSERT_EQ(mkdir((dir + "/shut").c_str(), 0500), 0);
  struct Case {
    std::string path;
    bool fits;
    const char* why;
  } const cases[] = {
      {target, true, ""},
      {dir + "/new", true, ""},
      {"", false, "it has no name"},
      {dir, false, "it is a directory, not a regular file"},
      {dir + "/pipe", false, "it is a FIFO, not a regular file"},
      {"/dev/null", false, "it is a device, not a regular file"},
      {dir + "/no/such/run", false, "its folder is missing"},
      // Root writes into any folder.
      {dir + "/shut/run", geteuid() == 0, "its folder cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    EXPECT_EQ(Savefile::check_target(c.path, why), c.fits);
    EXPECT_EQ(why, c.fits ? "" : c.why);
  }
  EXPECT_EQ(read_file(target), "old");
  // The check leaves no trace: new was found fit, yet it has not been made.
  EXPECT_EQ(testdir::listing(dir), "pipe run shut");
  EXPECT_EQ(testdir::listing(dir + "/shut"), "");
}

TEST_F(SavefileTest, AFullDiskIsToldAtTheCheckAndAtTheWrite) {
  const std::string disk = dir + "/disk";
  ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
  testdir::Fulldisk full(disk);
  if (!full.ready()) GTEST_SKIP() << "only root may mount the small file system this test fills";
  std::string why;
  EXPECT_FALSE(Savefile::check_target(disk + "/run", why));
  EXPECT_EQ(why, "the disk is full");
  // Emptied so that the next message can only come from replace.
  why.clear();
  EXPECT_FALSE(Savefile::replace(disk + "/run", std::string(8192, 'x'), &why));
  EXPECT_EQ(why, "the disk is full");
  // What the failed replace had begun is gone too; only the file that fills the disk remains.
  EXPECT_EQ(testdir::listing(disk), "filler");
}

}  // namespace
}  // namespace drennik
