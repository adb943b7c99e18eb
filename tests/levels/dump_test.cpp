// dump_test.cpp: level files back into sources: shipped levels and hand-made trees come back
// byte for byte through levelc, and every refusal says why.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "levelkit/compile.h"
#include "levelkit/dump.h"
#include "levelkit/inspect.h"
#include "levelkit/levels.h"
#include "levelkit/source.h"
#include "support/dir_listing.h"
#include "support/file_bytes.h"
#include "support/source_dir.h"

using testdir::write_file;

namespace {

using testdir::source_dir;

std::string binary_dir() {
  const char* dir = std::getenv("DRENNIK_BINARY_DIR");
  return dir ? std::string(dir) + "/" : std::string("../");
}

std::string bytes_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long solid_lines(const std::string& source) {
  std::istringstream in(source);
  std::string line;
  long n = 0;
  while (std::getline(in, line)) n += line.rfind("solid ", 0) == 0;
  return n;
}

TEST(LevelDump, ShippedLevelsComeBackByteForByte) {
  for (const drennik::Level& level : levelkit::shipped_levels()) {
    SCOPED_TRACE(level.file);
    const std::string shipped = bytes_of(source_dir() + "data/" + level.file);
    ASSERT_FALSE(shipped.empty());
    const std::string source = std::string("dumped_") + level.file + ".lvl";
    const std::string compiled = std::string("dumped_") + level.file;
    std::string error;
    ASSERT_TRUE(levelkit::dump_level(source_dir() + "data/" + level.file, source, &level.start, error))
        << error;
    ASSERT_TRUE(levelkit::compile_source(source, compiled, error)) << error;
    EXPECT_TRUE(bytes_of(compiled) == shipped) << "the dump of " << level.file << " compiles to other bytes";

    // The start comes back exactly, and the boxes are no more than the solid leaves.
    levelkit::Source read;
    ASSERT_TRUE(levelkit::read_source(source, read, error)) << error;
    EXPECT_TRUE(read.has_start);
    EXPECT_EQ(read.start, level.start);
    long solid_leaves = 0;
    levelkit::leaf_counts(read.voxels, solid_leaves);
    EXPECT_GT(solid_lines(bytes_of(source)), 0);
    EXPECT_LE(solid_lines(bytes_of(source)), solid_leaves);
  }
}

TEST(LevelDump, WithoutAStartTheSourceHasNone) {
  std::string error;
  ASSERT_TRUE(levelkit::dump_level(source_dir() + "data/save", "nostart.lvl", nullptr, error)) << error;
  const std::string text = bytes_of("nostart.lvl");
  EXPECT_EQ(text.find("start"), std::string::npos) << text;
  EXPECT_EQ(text.substr(0, 1), "#");
  EXPECT_NE(text.find("\ndepth 4\n"), std::string::npos) << text;
}

TEST(LevelDump, AnUnnormalisedTreeCompilesToItsNormalForm) {
  // Root split; child 0 split into eight solid leaves; child 1 split, its child 1 split into eight
  // empty leaves; child 2 empty; child 3 split twice down, all solid; children 4 to 7 solid.
  const std::string eight_solid(8, '\x02'), eight_empty(8, '\x03');
  const std::string unnormalised = std::string("\x01") + "\x01" + eight_solid + "\x01\x03\x01" + eight_empty +
                                   std::string(6, '\x02') + "\x03" + "\x01\x01" + eight_solid +
                                   std::string(7, '\x02') + std::string(4, '\x02');
  const std::string normalised = "\x01\x02\x01\x03\x03\x02\x02\x02\x02\x02\x02\x03\x02\x02\x02\x02\x02";
  ASSERT_EQ(unnormalised.size(), 1u + 8u * 6u);  // six split blocks
  write_file("unnormalised", unnormalised);

  std::string error;
  ASSERT_TRUE(levelkit::dump_level("unnormalised", "unnormalised.lvl", nullptr, error)) << error;
  // The deepest leaf is at level 3, so the cells are of 10 units.
  EXPECT_NE(bytes_of("unnormalised.lvl").find("\ndepth 3\n"), std::string::npos);
  ASSERT_TRUE(levelkit::compile_source("unnormalised.lvl", "renormalised", error)) << error;
  EXPECT_EQ(bytes_of("renormalised"), normalised);
}

struct Refusal {
  const char* name;
  const char* level;  // file contents; null: no such file
  bool with_start;
  C3_tpl<float> start;
  const char* source;
  const char* error;
};

TEST(LevelDump, RefusalsSayWhyAndWriteNothing) {
  const std::string all_empty = std::string("\x01") + std::string(8, '\x03');
  const Refusal cases[] = {
      {"missing", nullptr, false, {}, "missing.lvl", "missing: cannot be read"},
      {".", nullptr, false, {}, "dot.lvl", ".: cannot be read"},
      {"one_solid",
       "\x02",
       false,
       {},
       "one_solid.lvl",
       "one_solid: the whole cube is solid: levelc refuses such a level, so no source is written"},
      // The game splits a leaf root into eight solid blocks, empty or not.
      {"one_empty",
       "\x03",
       false,
       {},
       "one_empty.lvl",
       "one_empty: the whole cube is solid: levelc refuses such a level, so no source is written"},
      {"zero_bytes",
       "",
       false,
       {},
       "zero_bytes.lvl",
       "zero_bytes: the whole cube is solid: levelc refuses such a level, so no source is written"},
      {"all_empty",
       all_empty.c_str(),
       false,
       {},
       "all_empty.lvl",
       "all_empty: the whole cube is empty: levelc refuses such a level, so no source is written"},
      {"walled",
       "\x01\x02\x03\x03\x03\x03\x03\x03\x03",
       true,
       {10, 10, 10},
       "walled.lvl",
       "walled: the start is inside a wall or closer than 0.12 to one"},
      {"near_wall",
       "\x01\x02\x03\x03\x03\x03\x03\x03\x03",
       true,
       {40.1f, 20, 20},
       "near_wall.lvl",
       "near_wall: the start is inside a wall or closer than 0.12 to one"},
      {"good",
       "\x01\x02\x03\x03\x03\x03\x03\x03\x03",
       false,
       {},
       "no/such/dir/good.lvl",
       "no/such/dir/good.lvl: cannot be written: its folder is missing"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.level) write_file(c.name, c.level);
    std::remove(c.source);
    std::string error;
    EXPECT_FALSE(levelkit::dump_level(c.name, c.source, c.with_start ? &c.start : nullptr, error));
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(std::ifstream(c.source).good()) << "a source was written";
  }
  // A start just far enough from the wall is taken.
  const C3_tpl<float> free_start(40.2f, 20, 20);
  std::string error;
  EXPECT_TRUE(levelkit::dump_level("near_wall", "near_wall.lvl", &free_start, error)) << error;
}

// Runs the real program; returns its exit status, its output and its error output.
int run(const std::string& args, std::string& out, std::string& err) {
  const std::string command = binary_dir() + "tools/leveldump " + args + " >run.out 2>run.err";
  const int status = std::system(command.c_str());
  out = bytes_of("run.out");
  err = bytes_of("run.err");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real program in dir, after the shell commands in before.
int run_in(const std::string& dir, const std::string& before, const std::string& args, std::string& out,
           std::string& err) {
  const std::string command =
      "cd '" + dir + "' && " + before + binary_dir() + "tools/leveldump " + args + " >run.out 2>run.err";
  const int status = std::system(command.c_str());
  out = bytes_of(dir + "/run.out");
  err = bytes_of(dir + "/run.err");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Call {
  std::string args;
  int status;
  std::string out;
  std::string err;
};

TEST(LevelDump, TheProgramsLinesAndExitStatus) {
  const std::string usage = "usage: leveldump [-start X Y Z] LEVELFILE SOURCE\n";
  const std::string save = source_dir() + "data/save";
  const Call calls[] = {
      {"", 2, "", usage},
      {save, 2, "", usage},
      {save + " a.lvl b.lvl", 2, "", usage},
      {"-start 0 0.4 " + save + " cli.lvl", 2, "", usage},
      {"-start 0 nan 0 " + save + " cli.lvl", 2, "", usage},
      {"-start 0 0.4x 0 " + save + " cli.lvl", 2, "", usage},
      {"nowhere cli.lvl", 1, "", "nowhere: cannot be read\n"},
      {"-start 0 0.4 0 " + save + " cli.lvl", 0, save + " -> cli.lvl\n", ""},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.args);
    std::string out, err;
    EXPECT_EQ(run(c.args, out, err), c.status);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
  }
  levelkit::Source read;
  std::string error;
  ASSERT_TRUE(levelkit::read_source("cli.lvl", read, error)) << error;
  EXPECT_EQ(read.start, C3_tpl<float>(0, 0.4f, 0));
}

// The source a level maker already has is never left half written: a write that fails (here a file size
// limit, as a full disk would) keeps the old source whole and leaves nothing beside it; a link planted
// at the name is refused, and what it points at is untouched.
TEST(LevelDump, TheProgramNeverLeavesAHalfSourceNorWritesThroughALink) {
  char pattern[] = "/tmp/leveldump_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // A chequered level: its source is far over 1 024 bytes, past the limit in blocks of 512 or 1 024.
  const std::string level = dir + ".chequer";
  write_file(level + ".lvl", "depth 4\nlattice 0 0 0 16 16 16\n");
  std::string compile_error;
  ASSERT_TRUE(levelkit::compile_source(level + ".lvl", level, compile_error)) << compile_error;
  const std::string old_source = "# mine\ndepth 1\nsolid 0 0 0 1 1 1\n";
  write_file(dir + "/mine.lvl", old_source);
  write_file(dir + "/elsewhere", "not a source");
  ASSERT_EQ(symlink((dir + "/elsewhere").c_str(), (dir + "/linked.lvl").c_str()), 0);

  std::string out, err;
  EXPECT_EQ(run_in(dir, "trap '' XFSZ; ulimit -f 1; ", level + " mine.lvl", out, err), 1);
  EXPECT_EQ(err, "mine.lvl: cannot be written: it would be larger than this system lets a file grow\n");
  EXPECT_EQ(bytes_of(dir + "/mine.lvl"), old_source);

  EXPECT_EQ(run_in(dir, "", level + " linked.lvl", out, err), 1);
  EXPECT_EQ(err, "linked.lvl: cannot be written: it is a link, not a regular file\n");
  EXPECT_EQ(bytes_of(dir + "/elsewhere"), "not a source");
  struct stat info;
  ASSERT_EQ(lstat((dir + "/linked.lvl").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  EXPECT_EQ(testdir::listing(dir), "elsewhere linked.lvl mine.lvl run.err run.out");
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' '" + level + "' '" + level + ".lvl'").c_str()), 0);
}

}  // namespace
