// game_edit_gl_test.cpp: the level editor's input in the edit build: picking, the four edit keys, F2, F4.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/tweak.h"
#include "game/game.h"
#include "game/mouse_grab.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"

namespace drennik {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SDL_Event key(SDLKey sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event click(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  return e;
}

// Each test works in a fresh directory with a backup folder, as a level maker's would be.
class GameEdit : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Tweak::editmode_i(), 1) << "this program must link the edit build";
    char* cwd = getcwd(nullptr, 0);
    home = cwd;
    std::free(cwd);
    char dir[] = "/tmp/drennik_edit_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    work = dir;
    ASSERT_EQ(chdir(work.c_str()), 0);
    ASSERT_EQ(mkdir("backup", 0755), 0);
    unlockmouse();
    game = gametest::game_at(1);
    frame();
  }
  void TearDown() override {
    game.reset();
    ASSERT_EQ(chdir(home.c_str()), 0);
    std::system(("rm -rf " + work).c_str());
  }
  // Picking reads the matrices and depth of the frame before, as it does in the game.
  void frame() {
    gametest::game_view();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game->draw();
  }
  Bytes saved() {
    EXPECT_TRUE(game->handle_event(key(SDLK_F2)));
    return read_file("save");
  }

  std::string home;
  std::string work;
  std::unique_ptr<Game> game;
};

TEST_F(GameEdit, ClickPicksWithRowsCountedFromTheBottom) {
  Map& map = game->get_map();
  EXPECT_EQ(map.get_selected().get_current(), nullptr) << "nothing is selected in a new level";
  bool some_row_differs = false;
  for (int y : {0, 100, 300, 599}) {
    EXPECT_TRUE(game->handle_event(click(400, y)));
    const Blockaddress picked = map.get_selected();
    map.select(400, 599 - y);
    EXPECT_EQ(map.get_selected().get_int_pos(), picked.get_int_pos()) << "row " << y;
    EXPECT_EQ(map.get_selected().get_level(), picked.get_level()) << "row " << y;
    map.select(400, y);
    if (!(map.get_selected().get_int_pos() == picked.get_int_pos())) some_row_differs = true;
    frame();
  }
  EXPECT_TRUE(some_row_differs) << "the view is the same upside down; pick a better test view";
  // The centre sees a wall of the first level: the pick found a leaf.
  EXPECT_TRUE(game->handle_event(click(400, 300)));
  ASSERT_NE(map.get_selected().get_current(), nullptr);
  EXPECT_FALSE(map.get_selected().get_current()->is_splitted());
  EXPECT_FALSE(ismouselocked()) << "an editor's click never grabs the mouse";
}

TEST_F(GameEdit, EditKeysReshapeTheSelectedBlock) {
  const Bytes original = saved();
  ASSERT_FALSE(original.empty());
  EXPECT_EQ(read_file(testgl::source_dir() + "/data/level_easy1"), original)
      << "shipped levels are normalised";
  EXPECT_TRUE(game->handle_event(click(400, 300)));
  ASSERT_NE(game->get_map().get_selected().get_current(), nullptr);

  // 1: the picked solid leaf becomes empty: exactly one record turns from 02 to 03.
  EXPECT_TRUE(game->handle_event(key(SDLK_1)));
  const Bytes toggled = saved();
  ASSERT_EQ(toggled.size(), original.size());
  int changed = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    if (toggled[i] == original[i]) continue;
    ++changed;
    EXPECT_EQ(original[i], 0x02);
    EXPECT_EQ(toggled[i], 0x03);
  }
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(game->handle_event(key(SDLK_1)));
  EXPECT_EQ(saved(), original);

  // 2: the leaf splits into eight solid leaves: one record becomes nine.
  EXPECT_TRUE(game->handle_event(key(SDLK_2)));
  EXPECT_EQ(saved().size(), original.size() + 8);
  // 4: normalising folds them back into the one leaf.
  EXPECT_TRUE(game->handle_event(key(SDLK_4)));
  EXPECT_EQ(saved(), original);

  // 3: the picked leaf and its siblings become one leaf.
  frame();
  EXPECT_TRUE(game->handle_event(click(400, 300)));
  ASSERT_NE(game->get_map().get_selected().get_parent(), nullptr);
  EXPECT_TRUE(game->handle_event(key(SDLK_3)));
  const Bytes merged = saved();
  EXPECT_LT(merged.size(), original.size());
  EXPECT_GE(merged.size(), 1u);
}

TEST_F(GameEdit, F2WritesTheSaveAndATimedBackup) {
  const Bytes bytes = saved();
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> backups;
  for (int second = -2; second <= 2; ++second) {
    const std::string name =
        "backup/save_" + std::to_string(static_cast<long long>(std::time(nullptr)) + second);
    if (!read_file(name).empty()) backups.push_back(name);
  }
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(read_file(backups[0]), bytes);
}

TEST_F(GameEdit, F4ReloadsFromTheBareDataPath) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(game->handle_event(key(SDLK_F4)));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error \n");
  // What is left is one solid leaf, and that is what a save writes.
  EXPECT_EQ(saved(), Bytes{0x02});
}

TEST_F(GameEdit, ClicksNeverLeaveAnEndScreenKeysDo) {
  game->get_player()->set_pos(C3_tpl<float>(40, 40, 81));
  game->tick(16);
  ASSERT_EQ(game->get_state(), STATE_CLEARED);
  game->tick(600);
  EXPECT_TRUE(game->handle_event(click(400, 300)));
  EXPECT_EQ(game->get_state(), STATE_CLEARED);
  EXPECT_FALSE(ismouselocked());
  EXPECT_TRUE(game->handle_event(key(SDLK_q)));
  EXPECT_EQ(game->get_state(), STATE_ADVANCE);
}

}  // namespace
}  // namespace drennik
