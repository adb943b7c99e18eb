// player_files.h: the tests of the player's own files: a scratch XDG directory named by its variable
// for the length of a test, and a file's bytes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    drennik::Config::set_keeps_records(true);
  }
  void TearDown() override {
    drennik::Config::set_keeps_records(true);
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

}  // namespace playerfiles
