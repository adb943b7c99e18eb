// player_files.h: the tests of the player's own files: a scratch XDG directory named by its variable
// for the length of a test, and a file's bytes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "base/config.h"

namespace playerfiles {

inline std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points an environment variable elsewhere and gives it back its value at the end of the scope.
class Variable {
 public:
  Variable(const char* name, const std::string& value) : name_(name) {
    const char* before = std::getenv(name);
    had_ = before != nullptr;
    if (had_) before_ = before;
    setenv(name, value.c_str(), 1);
  }
  ~Variable() {
    if (had_)
      setenv(name_, before_.c_str(), 1);
    else
      unsetenv(name_);
  }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string before_;
};

// A fresh directory as XDG_CONFIG_HOME or XDG_DATA_HOME; path is the game's file name there.
class Scratch : public testing::Test {
 protected:
  Scratch(const char* variable, const char* name) : variable_(variable), name_(name) {}
  void SetUp() override {
    char pattern[] = "/tmp/drennik_player_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    pointed_ = std::make_unique<Variable>(variable_, home);
    path = home + "/drennik/" + name_;
    drennik::Config::set_writes_files(true);
  }
  void TearDown() override {
    drennik::Config::set_writes_files(true);
    pointed_.reset();
    std::filesystem::remove_all(home);
  }
  void write(const std::string& bytes) {
    std::filesystem::create_directories(home + "/drennik");
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string file() const { return bytes_of(path); }
  // The folder the game made is the player's alone.
  std::filesystem::perms folder_permissions() const {
    return std::filesystem::status(home + "/drennik").permissions() & std::filesystem::perms::all;
  }

  std::string home, path;

 private:
  const char* variable_;
  const char* name_;
  std::unique_ptr<Variable> pointed_;
};

// A player's file that is there and yet cannot be read, with the words the game gives for it.
struct Unreadable {
  const char* name;
  const char* why;
};
inline const Unreadable unreadable_files[] = {
    {"too large", "it is larger than 64 KiB"},
    {"a folder", "it is not a regular file"},
    {"mode 000", "it cannot be read"},
};

// Puts such a file at path, its folder made; the large one holds big. False, with a line saying so,
// for the kind this user cannot make (root reads any file).
inline bool make_unreadable(const Unreadable& kind, const std::string& path, const std::string& big) {
  const std::string name = kind.name;
  if (name == "mode 000" && ::geteuid() == 0) {
    std::cout << "[  SKIPPED ] the mode 000 case: root reads any file" << std::endl;
    return false;
  }
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (name == "a folder") std::filesystem::create_directories(path);
  if (name == "too large") std::ofstream(path, std::ios::binary) << big;
  if (name == "mode 000") {
    std::ofstream(path, std::ios::binary) << "sound = off\n";
    ::chmod(path.c_str(), 0);
  }
  return true;
}

// What make_unreadable put at path is still there as it was.
inline void expect_untouched(const Unreadable& kind, const std::string& path, const std::string& big) {
  const std::string name = kind.name;
  if (name == "too large") {
    EXPECT_EQ(bytes_of(path), big);
  } else if (name == "a folder") {
    EXPECT_TRUE(std::filesystem::is_directory(path));
  } else {
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::none);
  }
}

}  // namespace playerfiles
