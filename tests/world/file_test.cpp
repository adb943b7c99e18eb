// file_test.cpp: level files byte by byte, loading maps by name and saves that never lose a level.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/dir_listing.h"
#include "support/file_bytes.h"
#include "support/world_tree.h"
#include "world/block.h"
#include "world/map.h"

using drennik::Block;
using drennik::Map;
using testdir::listing;
using testdir::read_file;
using testdir::write_file;
using worldtest::describe;
using worldtest::tree;

namespace {

// Writes the block through Block::save into memory, so the tests can compare exact bytes, zero
// bytes included, without touching the disk.
std::string saved_bytes(const Block& b) {
  std::ostringstream out;
  b.save(out);
  return out.str();
}

// A fresh directory to work in; the test's own directory comes back afterwards.
class InScratch : public ::testing::Test {
 protected:
  // The order matters: mkdtemp fills in the X's of the writable array, and the old directory is
  // recorded before chdir leaves it. The map path is shared by all maps, so it is set here
  // whatever an earlier test left in it.
  void SetUp() override {
    char pattern[] = "/tmp/world_file_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home = here;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Map::set_path("");
  }
  // Goes home before removing the scratch directory, so the process does not stay in a deleted
  // one. If chdir fails, the assertion returns from here and the removal is not run.
  void TearDown() override {
    ASSERT_EQ(chdir(home.c_str()), 0);
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Map::set_path("");
  }
  std::string dir;
  std::string home;
};

// The bytes and the printed text are std::string because some cases hold a zero byte, which would
// end a C string early.
struct LoadCase {
  const char* name;
  std::string bytes;
  const char* tree;
  std::string printed;
};

}  // namespace

// A block is written before its children: 1 for a split block followed by its eight children in
// order, 2 for a solid leaf, 3 for an empty one. The second case gives 1, then 1 with eight 3s for
// the split child, then six 2s and a 3: 17 bytes.
TEST(LevelFile, WriterGivesTheDocumentedBytes) {
  struct Case {
    const char* tree;
    std::string bytes;
  } cases[] = {
      {"(SSSSSSSE)", "\x01\x02\x02\x02\x02\x02\x02\x02\x03"},
      {"((EEEEEEEE)SSSSSSE)",
       std::string("\x01\x01") + std::string(8, '\x03') + "\x02\x02\x02\x02\x02\x02\x03"},
      {"S", "\x02"},
      {"E", "\x03"},
  };
  for (const Case& c : cases) EXPECT_EQ(saved_bytes(tree(c.tree)), c.bytes) << c.tree;
}

// A child whose record is absent or invalid stays solid, as a new block is. An invalid byte is
// reported and uses up one child's place, so 1 3 A followed by 3s gives (ESEEEEEE). White space
// uses up no place, and bytes after the root's last child are ignored without a message.
TEST(LevelFile, ReaderBuildsTheTreesAndPrintsItsLines) {
  const LoadCase cases[] = {
      {"nine bytes", "\x01\x02\x02\x02\x02\x02\x02\x02\x03", "(SSSSSSSE)", ""},
      {"seventeen bytes", std::string("\x01\x01") + std::string(8, '\x03') + "\x02\x02\x02\x02\x02\x02\x03",
       "((EEEEEEEE)SSSSSSE)", ""},
      {"solid leaf", "\x02", "S", ""},
      {"empty leaf", "\x03", "E", ""},
      {"empty file", "", "S", ""},
      {"truncated", "\x01\x02\x02\x02", "(SSSSSSSS)", ""},
      {"truncated after empties", "\x01\x03\x03\x03", "(EEESSSSS)", ""},
      {"invalid byte", std::string("\x01\x04") + std::string(7, '\x02'), "(SSSSSSSS)", "invalid data \x04\n"},
      {"invalid byte keeps an empty child's place", std::string("\x01\x03\x41") + std::string(6, '\x03'),
       "(ESEEEEEE)", "invalid data A\n"},
      {"trailing bytes", std::string("\x01\x02\x02\x02\x02\x02\x02\x02\x03\x03\x01\x01\x04\n", 14),
       "(SSSSSSSE)", ""},
      {"white space", " \t\x01\n\x02\r\x02 \x02\x0b\x02\x0c\x02\x02\x02 \x03\n", "(SSSSSSSE)", ""},
      {"zero byte", std::string("\x01\x00\x03\x03\x03\x03\x03\x03\x03", 9), "(SEEEEEEE)",
       std::string("invalid data \0\n", 15)},
  };
  for (const LoadCase& c : cases) {
    std::istringstream in(c.bytes);
    Block b;
    testing::internal::CaptureStdout();
    b.load(in);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(describe(b), c.tree) << c.name;
    EXPECT_EQ(printed, c.printed) << c.name;
  }
}

// With no record to read, the root keeps the flag it had: a fresh block stays solid in the table
// above, and this one, deactivated first, stays empty.
TEST(LevelFile, LoadingIntoAnEmptyRootKeepsItsFlagOnAnEmptyFile) {
  std::istringstream in("");
  Block b;
  b.deactivate();
  b.load(in);
  EXPECT_EQ(describe(b), "E");
}

TEST(LevelFile, SaveThenLoadReproducesEveryLeaf) {
  // The depth passed to grow runs from 1 to 7, which stays within the deepest level the reader
  // builds.
  for (unsigned seed = 1; seed <= 30; ++seed) {
    Block original;
    unsigned state = seed;
    worldtest::grow(original, 0, 1 + static_cast<int>(seed % 7), 45, 50, state);
    const std::string bytes = saved_bytes(original);
    std::istringstream in(bytes);
    Block copy;
    copy.load(in);
    EXPECT_EQ(describe(copy), describe(original)) << seed;
    EXPECT_EQ(saved_bytes(copy), bytes) << seed;
    // Each split replaces one leaf by eight, a gain of seven, so (leaves - 1) / 7 is the number of
    // split blocks. With 50 leaves that is 7 splits and 1 + 8 * 7 = 57 bytes.
    const std::size_t leaves = original.count_leaves();
    EXPECT_EQ(bytes.size(), 1 + 8 * ((leaves - 1) / 7)) << seed;  // 1 + 8 per split block
  }
}

// A split record at level 7 becomes a leaf there: solid if anything inside it is solid, empty if
// all of it is empty. Its nested records must still be read to their end, or the siblings after it
// would be taken from the wrong bytes.
TEST(LevelFile, NestingBelowTheDeepestLevelIsDroppedInStep) {
  // Root to level 7 down the child-0 chain, a split record at level 7, then every remaining sibling empty.
  const std::string chain(7, '\x01');
  // Each of the seven split blocks on the chain still needs its children 1 to 7, hence 7 * 7 = 49
  // records.
  const std::string siblings(49, '\x03');
  struct Case {
    const char* name;
    std::string deep_part;
    const char* deep_leaf;
  } cases[] = {
      {"solid inside", "\x01\x03\x03\x02\x03\x03\x03\x03\x03", "S"},
      {"all empty", std::string("\x01") + std::string(8, '\x03'), "E"},
      {"nested further, empty", std::string("\x01\x01") + std::string(15, '\x03'), "E"},
      {"nested further, solid deep down",
       std::string("\x01\x01\x01") + std::string(7, '\x03') + "\x02" + std::string(14, '\x03'), "S"},
  };
  // Builds the text from the inside out, one pair of brackets per level. Seven opening brackets
  // come before the deepest leaf, so it sits at index 7, where each case puts its own letter.
  std::string expected = "E";
  for (int level = 0; level < 7; ++level) expected = "(" + expected + "EEEEEEE)";
  for (const Case& c : cases) {
    std::istringstream in(chain + c.deep_part + siblings);
    Block b;
    testing::internal::CaptureStdout();
    b.load(in);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "level file nests too deep\n") << c.name;
    std::string want = expected;
    want[7] = c.deep_leaf[0];
    EXPECT_EQ(describe(b), want) << c.name;
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << c.name;  // everything read, nothing more
  }
}

// The reader has to get through a million nested records and report the depth once for the whole
// file, not once per record.
TEST(LevelFile, AMillionSplitRecordsLoadWithOneLine) {
  std::istringstream in(std::string(1000000, '\x01'));
  Block b;
  testing::internal::CaptureStdout();
  b.load(in);
  // The leaf count below follows from the seven splits: 1 + 7 * 7 = 50.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "level file nests too deep\n");
  // Seven split blocks down the child-0 chain; the deepest block stays solid, since its part never ended.
  EXPECT_EQ(b.count_leaves(), 50u);
  Block deep = b;
  // Seven steps to the first child lead from the root to level 7, where the nesting was cut off.
  for (int level = 0; level < 7; ++level) deep = *deep.get_child(0);
  EXPECT_FALSE(deep.is_splitted());
  EXPECT_TRUE(deep.is_active());
}

// Counts the split levels below a block: 0 for a leaf, otherwise one more than its deepest child.
// A result of 7 therefore means leaves at level 7.
static int depth_of(const Block& b) {
  if (!b.is_splitted()) return 0;
  int deepest = 0;
  for (unsigned i = 0; i < 8; ++i) deepest = std::max(deepest, depth_of(*b.get_child(i)));
  return deepest + 1;
}

TEST(LevelFile, AnyBytesLoadIntoATreeNoDeeperThanLevelSeven) {
  // Repeated entries set the odds: three in ten bytes are split records, so deep nesting is
  // common, and two in ten are invalid. The array has no terminator, so sizeof is the number of
  // entries.
  const char alphabet[] = {'\x01', '\x01', '\x01', '\x02', '\x03', '\x03', ' ', '\n', '\x04', 'A'};
  unsigned state = 5;
  auto next = [&state](unsigned n) {
    // The fixed starting state makes each run produce the same files. The low bits of such a
    // generator repeat quickly, so the lowest eight are shifted out before the remainder is taken.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  for (int n = 0; n < 500; ++n) {
    std::string bytes;
    const unsigned length = next(4000);
    for (unsigned i = 0; i < length; ++i) bytes += alphabet[next(sizeof alphabet)];
    std::istringstream in(bytes);
    Block b;
    testing::internal::CaptureStdout();
    b.load(in);
    // The messages are not compared here, but the capture has to be ended before the next one can
    // start.
    testing::internal::GetCapturedStdout();
    ASSERT_LE(depth_of(b), 7) << n;
    // What was built is a sound level: written out, it reads back the same, silently.
    std::istringstream again(saved_bytes(b));
    Block copy;
    testing::internal::CaptureStdout();
    copy.load(again);
    // The writer puts out valid records alone and the tree is at most seven levels deep, so a
    // second reading has nothing to report.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << n;
    EXPECT_EQ(describe(copy), describe(b)) << n;
  }
}

// A failed load does not bring back the old tree: the eight children are gone and a single leaf
// remains.
TEST_F(InScratch, TopLoadOfMissingFileFailsAndLeavesMergedLeaf) {
  Block b = tree("(EEEEEEEE)");
  b.deactivate();
  EXPECT_FALSE(b.top_load("no_such_level"));
  EXPECT_EQ(describe(b), "E");
}

// After init the root has children even when the file holds a lone leaf, and those children are
// solid also for an empty leaf. A root that the file already splits is kept as read. An empty file
// is no error.
TEST_F(InScratch, MapInitSplitsALeafRootWhateverItsFlag) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* tree;
    const char* printed;
  } cases[] = {
      {"solid", "\x02", "(SSSSSSSS)", ""},
      {"empty", "\x03", "(SSSSSSSS)", ""},
      {"nothing", "", "(SSSSSSSS)", ""},
      {"nine", "\x01\x02\x02\x02\x02\x02\x02\x02\x03", "(SSSSSSSE)", ""},
  };
  for (const Case& c : cases) {
    write_file(std::string("level_") + c.file, c.bytes);
    Map map;
    testing::internal::CaptureStdout();
    map.init(std::string("level_") + c.file);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.file;
    EXPECT_EQ(describe(map.get_root()), c.tree) << c.file;
    EXPECT_EQ(map.get_dl(), 0u);
    EXPECT_FALSE(map.get_selected().is_selected());
  }
}

// A failed load leaves one solid leaf, while a failed init goes on to split that leaf into eight
// solid blocks. The path is given with its trailing slash.
TEST_F(InScratch, MapLoadJoinsPathAndNameAndReportsFailure) {
  ASSERT_EQ(mkdir("levels", 0755), 0);
  write_file("levels/level_x", "\x01\x03\x02\x02\x02\x02\x02\x02\x02");
  Map::set_path("levels/");
  Map map;
  testing::internal::CaptureStdout();
  map.load("level_x");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(describe(map.get_root()), "(ESSSSSSS)");

  testing::internal::CaptureStdout();
  map.load("");  // the directory itself cannot be read as a level
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error \n");
  EXPECT_EQ(describe(map.get_root()), "S");

  testing::internal::CaptureStdout();
  map.init("missing");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error \n");
  EXPECT_EQ(describe(map.get_root()), "(SSSSSSSS)");
}

// The copies in backup/, oldest first: by their seconds, then by their count within a second.
std::vector<std::string> backups_in_order() {
  // The pairs compare seconds first and then the count as numbers, so save_5_10 comes after
  // save_5_2, which sorting by name would get wrong.
  std::vector<std::pair<std::pair<long long, long long>, std::string>> found;
  // When backup is absent or is not a directory, opendir fails and the list stays empty, which is
  // what the case with a file in its place expects.
  if (DIR* d = opendir("backup")) {
    while (dirent* e = readdir(d)) {
      long long seconds = 0, count = 0;
      char rest = 0;
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      // The trailing %c catches characters after the count: save_5 gives one field, save_5_2 two,
      // and save_5_2x three, which is refused.
      const int fields = std::sscanf(name.c_str(), "save_%lld_%lld%c", &seconds, &count, &rest);
      EXPECT_TRUE(fields == 1 || fields == 2) << "backup/" << name;
      // Rebuilding the name catches what sscanf lets pass: save_5_x also yields one field, but is
      // not equal to save_5.
      EXPECT_EQ(name, "save_" + std::to_string(seconds) + (fields == 2 ? "_" + std::to_string(count) : ""));
      found.push_back({{seconds, fields == 2 ? count : 0}, read_file("backup/" + name)});
    }
    closedir(d);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> bytes;
  for (const auto& f : found) bytes.push_back(f.second);
  return bytes;
}

// The time is set after the bytes are written, since writing would set it to the present again.
void write_file_at(const std::string& name, const std::string& bytes, time_t when) {
  write_file(name, bytes);
  const struct timeval times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimes(name.c_str(), times), 0);
}

TEST_F(InScratch, MapSaveWritesSaveAndATimedBackup) {
  write_file("level", "\x01\x01\x03\x03\x03\x03\x03\x03\x03\x03\x02\x02\x02\x02\x02\x02\x03");
  Map map;
  map.init("level");
  const std::string bytes = read_file("level");

  ASSERT_EQ(mkdir("backup", 0755), 0);
  // The clock may move to the next second during the save, so every second from before to after is
  // tried, and exactly one of those names must exist.
  const long long before = static_cast<long long>(std::time(nullptr));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(map.save());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const long long after = static_cast<long long>(std::time(nullptr));
  int backups = 0;
  for (long long t = before; t <= after; ++t) {
    const std::string name = "backup/save_" + std::to_string(t);
    if (access(name.c_str(), F_OK) == 0) {
      EXPECT_EQ(read_file(name), bytes);
      ++backups;
    }
  }
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(read_file("save"), bytes);
  EXPECT_EQ(listing("."), "backup level save");  // nothing left over beside it
  struct stat info;
  ASSERT_EQ(::stat("save", &info), 0);
  // The mask can be read only by setting it, so it is put back at once. With a mask of 022 the
  // expected mode is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // an ordinary file, not a private one
}

// Whatever was in "save" before F2 is still somewhere afterwards: in "save" itself or in backup/.
TEST_F(InScratch, MapSaveNeverLosesThePreviousSave) {
  const std::string level = "\x01\x02\x03\x03\x03\x03\x03\x03\x03";
  const std::string old = "\x01\x03\x02\x02\x02\x02\x02\x02\x02";
  const std::string older = "\x01\x03\x03\x02\x02\x02\x02\x02\x02";
  struct Case {
    const char* name;
    // A plain function pointer takes lambdas without captures, so the setups spell out the bytes
    // instead of using the strings above.
    void (*setup)();
    std::vector<std::string> backups;
    std::string save;
    const char* printed;
    // The line on errors; not compared where it names a time (nullptr).
    const char* told = "";
  };
  const Case cases[] = {
      {"no backup/ and no save: backup/ is made", [] {}, {level}, level, ""},
      {"a save put there by hand, no backup/: copied under its own time first",
       [] { write_file_at("save", "\x01\x03\x02\x02\x02\x02\x02\x02\x02", 1000000000); },
       {old, level},
       level,
       ""},
      {"a save whose copy is the latest backup: not copied again",
       [] {
         mkdir("backup", 0755);
         // The bytes decide, not the times: this copy is dated second 5 and the save much later,
         // yet no further copy of the save is expected.
         write_file("backup/save_5", "\x01\x03\x02\x02\x02\x02\x02\x02\x02");
         write_file_at("save", "\x01\x03\x02\x02\x02\x02\x02\x02\x02", 1000000000);
       },
       {old, level},
       level,
       ""},
      {"a save changed since its latest backup: copied",
       [] {
         mkdir("backup", 0755);
         // The latest backup now differs from the save, so three copies are expected, in the order
         // of second 5, second 1000000000 and the present.
         write_file("backup/save_5", "\x01\x03\x03\x02\x02\x02\x02\x02\x02");
         write_file_at("save", "\x01\x03\x02\x02\x02\x02\x02\x02\x02", 1000000000);
       },
       {older, old, level},
       level,
       ""},
      {"backup/ cannot be made: the save stays",
       [] {
         // A regular file with this name keeps the directory from being made. With no copy
         // possible the old save must not be overwritten, so both steps report an error.
         write_file("backup", "x");
         write_file("save", "\x01\x03\x02\x02\x02\x02\x02\x02\x02");
       },
       {},
       old,
       "error \nerror \n",
       nullptr},
      {"a FIFO at save: never opened nor replaced, the backup still written",
       [] { mkfifo("save", 0644); },
       {level},
       "a FIFO",
       "error \n",
       "drennik: save not saved: it is a FIFO, not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one scratch directory, so what the last one left is removed first.
    ASSERT_EQ(std::system("rm -rf save backup level"), 0);
    c.setup();
    write_file("level", level);
    Map map;
    map.init("level");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // An empty expected output stands for success: save must return true exactly when it prints
    // nothing.
    EXPECT_EQ(map.save(), std::string(c.printed).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.told != nullptr) {
      EXPECT_EQ(told, c.told);
    }
    struct stat st {};
    // The type is checked before reading, because opening a FIFO that has no writer would block
    // the test.
    const bool fifo = lstat("save", &st) == 0 && S_ISFIFO(st.st_mode);
    EXPECT_EQ(fifo ? std::string("a FIFO") : read_file("save"), c.save);
    EXPECT_EQ(backups_in_order(), c.backups);
  }
}

// Saves in quick succession share their seconds: each keeps a copy of its own.
TEST_F(InScratch, SavesInTheSameSecondKeepACopyEach) {
  std::vector<std::string> trees;
  Map map;
  map.init("missing");
  for (int i = 0; i < 20; ++i) {
    // Each save a different tree: the first i of the eight blocks split.
    map.get_root().children[i % 8].split();
    // From the ninth save on, a grandchild is split as well: i = 8 splits child 1 of block 0 and i
    // = 19 child 2 of block 3, so each save differs from the one before.
    if (i >= 8) map.get_root().children[i % 8].children[i / 8].split();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(map.save());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    trees.push_back(read_file("save"));
  }
  // Exactly twenty copies in saving order: the previous save is already the latest backup each
  // time and must not be copied twice.
  EXPECT_EQ(backups_in_order(), trees);
}

TEST_F(InScratch, SaveThatCannotBeWrittenOutKeepsThePreviousFile) {
  const std::string previous = "\x01\x02\x02\x02\x02\x02\x02\x02\x03";
  write_file("save", previous);
  Block big;
  unsigned seed = 9;
  worldtest::grow(big, 0, 5, 60, 50, seed);
  // A smaller file would fit under the limit set below, and the save would succeed.
  ASSERT_GT(saved_bytes(big).size(), 64u);

  // A file size limit makes every write past 64 bytes fail as a full disk would.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // The soft limit alone is lowered; the hard one stays, so the process may raise it again
  // afterwards.
  struct rlimit small = old_limit;
  small.rlim_cur = 64;
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write return an error that the save can handle.
  signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit is lifted, since the limit would also apply to
  // the test's own output when that goes to a file.
  const bool saved = big.top_save("save");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  signal(SIGXFSZ, SIG_DFL);

  EXPECT_FALSE(saved);
  EXPECT_EQ(read_file("save"), previous);
  // The partly written data must not be left behind under another name.
  EXPECT_EQ(listing("."), "save");
  EXPECT_TRUE(big.top_save("save"));  // with room again it goes through
  EXPECT_EQ(read_file("save"), saved_bytes(big));
}

TEST_F(InScratch, SaveThatCannotTakeThePlaceFailsAndCleansUp) {
  struct Case {
    const char* name;
    const char* target;
  } cases[] = {
      {"no such directory", "nowhere/save"},
      {"a directory in the way", "occupied"},
  };
  ASSERT_EQ(mkdir("occupied", 0755), 0);
  // The file inside keeps the directory from being empty and shows at the end that its contents
  // were left alone.
  write_file("occupied/keep", "x");
  for (const Case& c : cases) {
    EXPECT_FALSE(tree("(SSSSSSSE)").top_save(c.target)) << c.name;
    EXPECT_EQ(listing("."), "occupied") << c.name;
  }
  EXPECT_EQ(read_file("occupied/keep"), "x");
}

TEST_F(InScratch, SaveRefusesALinkInsteadOfWritingThroughIt) {
  // "save" pointing at a device with no room: neither written through nor replaced.
  ASSERT_EQ(symlink("/dev/full", "save"), 0);
  EXPECT_FALSE(tree("(SEEEEEEE)").top_save("save"));
  // readlink adds no terminator, so the array starts zeroed and its last byte is held back.
  char end[32] = {};
  ASSERT_GT(readlink("save", end, sizeof end - 1), 0);
  EXPECT_STREQ(end, "/dev/full");
  EXPECT_EQ(listing("."), "save");
}
