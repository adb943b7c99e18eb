// level_list_test.cpp: the list of levels in src/world/levels.cpp is the one the rest of the tree
// repeats: each level source's start, the sources places.py writes, the files packaged and checked
// after an install, and the manual's list. A change to any one copy fails here.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "levelkit/levels.h"
#include "levelkit/source.h"
#include "support/file_bytes.h"
#include "support/source_dir.h"

namespace {

using testdir::source_dir;

// What a command prints on its standard output.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> chunk;
  std::size_t n = 0;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
  pclose(pipe);
  return out;
}

// The level files, the sandbox last, joined by between.
std::string joined(const char* between, bool with_sandbox) {
  std::string out;
  for (const drennik::Level& level : levelkit::shipped_levels()) {
    if (!with_sandbox && &level == &levelkit::shipped_levels().back()) break;
    if (!out.empty()) out += between;
    out += level.file;
  }
  return out;
}

TEST(LevelList, EachSourceStartsWhereTheListSays) {
  for (const drennik::Level& level : levelkit::shipped_levels()) {
    SCOPED_TRACE(level.file);
    levelkit::Source source;
    std::string error;
    ASSERT_TRUE(levelkit::read_source(source_dir() + "levels/" + level.file + ".lvl", source, error))
        << error;
    ASSERT_TRUE(source.has_start);
    EXPECT_EQ(source.start, level.start);
  }
}

TEST(LevelList, PlacesWritesEachPlayedLevelsSourceAsCommitted) {
  const auto& levels = levelkit::shipped_levels();
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].file);
    const std::string written =
        output_of("python3 " + source_dir() + "levels/places.py " + levels[i].file + " 2>&1");
    EXPECT_EQ(written, testdir::read_file(source_dir() + "levels/" + levels[i].file + ".lvl"));
  }
}

// The lines that repeat the list, each as the list makes it.
TEST(LevelList, PackagingAndTheManualNameTheListsFilesInOrder) {
  struct Copy {
    const char* file;
    std::string line;
  };
  const Copy copies[] = {
      {"cmake/packaging.cmake", "    " + joined(" ", true) + "\n"},
      {"tests/e2e/packaging_test.sh", "data_files=(" + joined(" ", true) + "\n"},
      {"dist/drennik.6", ".IR " + joined(" \", \" ", false) + "\n"},
  };
  for (const Copy& copy : copies) {
    const std::string text = testdir::read_file(source_dir() + copy.file);
    ASSERT_FALSE(text.empty()) << copy.file;
    EXPECT_NE(text.find("\n" + copy.line), std::string::npos) << copy.file << " has no line " << copy.line;
  }
}

}  // namespace
