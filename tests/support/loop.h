// loop.h: the frame loop's test fixture: a fresh loop in a scratch directory, real SDL events.
#pragma once

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/main_loop.h"
#include "base/config.h"
#include "base/playclock.h"
#include "game/game.h"
#include "present/font_ogl.h"
#include "present/particles.h"
#include "support/events.h"
#include "support/gl_fixture.h"
#include "support/player_files.h"
#include "world/cube.h"
#include "world/map.h"

namespace shelltest {

using drennik::Game;
using drennik::Mainloop;

// Each test runs in an empty working directory of its own, where the pictures land, with a fresh
// 800 x 600 window, the lights of the game and a first game as start-up leaves them.
class Loop : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/drennik_loop_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // Keys such as r and v and a cleared level write the player's files: here, not in a home.
    config_home = std::make_unique<playerfiles::Variable>("XDG_CONFIG_HOME", dir + "/config");
    data_home = std::make_unique<playerfiles::Variable>("XDG_DATA_HOME", dir + "/data");
    ASSERT_TRUE(drennik::setmode(testgl::width, testgl::height, false));
    // The first level is all open space (eight empty blocks), so a frame shows the clear colour.
    const char open_level[] = {1, 3, 3, 3, 3, 3, 3, 3, 3};
    std::ofstream(dir + "/level_easy1", std::ios::binary).write(open_level, sizeof open_level);
    drennik::Map::set_path(dir + "/");
    Font_ogl::genlist();
    drennik::Particles::load("");
    drennik::Cube::gen_dl();
    drennik::light();
    drain();
    if (drennik::Config::capturing()) drennik::Config::toggle_capture();
    drennik::Playclock::reset();
    loop = std::make_unique<Mainloop>(std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL));
  }
  void TearDown() override {
    loop.reset();
    drain();
    drennik::Playclock::reset();
    if (drennik::Config::capturing()) drennik::Config::toggle_capture();
    std::filesystem::current_path(previous);
    config_home.reset();
    data_home.reset();
    std::filesystem::remove_all(dir);
  }

  // One pass; false once the loop has ended.
  bool pass() { return loop->pass(); }

  // A picture of the next frame, as F10 takes it; its file name.
  std::string picture() {
    for (const std::string& old : pictures()) std::remove(old.c_str());
    press(SDLK_F10);
    EXPECT_TRUE(pass());
    const std::vector<std::string> taken = pictures();
    return taken.size() == 1 ? taken[0] : "";
  }

  // The pictures in the working directory, by name.
  static std::vector<std::string> pictures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().extension() == ".bmp") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
  std::filesystem::path previous;
  std::unique_ptr<Mainloop> loop;
  std::unique_ptr<playerfiles::Variable> config_home, data_home;
};

}  // namespace shelltest
