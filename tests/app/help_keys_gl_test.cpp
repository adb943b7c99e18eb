// help_keys_gl_test.cpp: the keys the help names are the keys the loop and the game answer, and the
// README's key table names them too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "app/main.h"
#include "base/config.h"
#include "present/help.h"
#include "support/events.h"
#include "support/loop.h"

namespace {

using shelltest::key_event;

// The key SDL names so, in lower case as SDL_GetKeyName gives it; SDLK_UNKNOWN for none.
SDLKey key_named(std::string name) {
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (int k = SDLK_FIRST + 1; k < SDLK_LAST; ++k)
    if (name == SDL_GetKeyName(static_cast<SDLKey>(k))) return static_cast<SDLKey>(k);
  return SDLK_UNKNOWN;
}

// The keys a text names as the help writes them: a character in quotes ('m'), a run of letters
// between commas (w,a,s,d), the arrow keys, and a key's own name capitalised (Escape, Pause, F10).
std::set<SDLKey> keys_named(const std::string& text) {
  std::set<SDLKey> keys;
  const std::regex forms(R"('(.)'|\b([a-z](?:,[a-z])+)\b|(arrow keys)|\b([A-Z][a-z]+|F[0-9]+)\b)");
  for (std::sregex_iterator it(text.begin(), text.end(), forms), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) keys.insert(key_named(m[1]));
    if (m[2].matched)
      for (char ch : m[2].str())
        if (ch != ',') keys.insert(key_named(std::string(1, ch)));
    if (m[3].matched) keys.insert({SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT});
    // Other capitalised words ("Pad", "Start") name no key of the keyboard.
    if (m[4].matched && key_named(m[4]) != SDLK_UNKNOWN) keys.insert(key_named(m[4]));
  }
  keys.erase(SDLK_UNKNOWN);
  return keys;
}

std::set<SDLKey> help_keys() {
  std::set<SDLKey> keys;
  for (const std::string& line : drennik::Help::controls_lines()) keys.merge(keys_named(line));
  for (const std::string& line : drennik::Help::gameplay_lines()) keys.merge(keys_named(line));
  return keys;
}

std::string names(const std::set<SDLKey>& keys) {
  std::string out;
  for (SDLKey k : keys) out += std::string(out.empty() ? "" : ", ") + SDL_GetKeyName(k);
  return out;
}

std::set<SDLKey> minus(const std::set<SDLKey>& a, const std::set<SDLKey>& b) {
  std::set<SDLKey> out;
  for (SDLKey k : a)
    if (b.count(k) == 0) out.insert(k);
  return out;
}

// Keys the game answers that the README alone tells: the level maker's (F2 saves the level, F4 loads
// it again, 1 to 4 reshape the picked block in the editor) and the printouts for the curious.
const std::set<SDLKey> readme_only = {SDLK_F2, SDLK_F4, SDLK_1, SDLK_2, SDLK_3,
                                      SDLK_4,  SDLK_p,  SDLK_y, SDLK_c, SDLK_x};

class HelpKeys : public shelltest::Loop {
 protected:
  // Every key SDL knows, pressed on a fresh level as a player would, twice, so that what it turns on
  // it turns off again: those the pause, the game or the loop takes, not counted as unused.
  std::set<SDLKey> answered() {
    // Nothing is written (no pictures, settings or level saves from the keys), and with no surface
    // to toggle 'f' leaves the window as it is.
    drennik::Config::set_writes_files(false);
    SDL_Surface* const window = drennik::screen;
    drennik::screen = nullptr;
    std::set<SDLKey> keys;
    for (int k = SDLK_FIRST + 1; k < SDLK_LAST; ++k) {
      loop = std::make_unique<drennik::Mainloop>(
          std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL));
      const SDLKey key = static_cast<SDLKey>(k);
      loop->handle(key_event(key));
      if (loop->unhandled_keys() == 0) keys.insert(key);
      loop->handle(key_event(key));
    }
    drennik::screen = window;
    drennik::Config::set_writes_files(true);
    return keys;
  }
};

TEST(HelpKeyNames, AreReadAsTheHelpWritesThem) {
  EXPECT_EQ(keys_named("'m' to toggle mouselook! 'r' to invert mouse"), (std::set<SDLKey>{SDLK_m, SDLK_r}));
  EXPECT_EQ(keys_named("w,a,s,d or arrow keys to move."),
            (std::set<SDLKey>{SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}));
  EXPECT_EQ(keys_named("Escape to quit, Pause to pause."), (std::set<SDLKey>{SDLK_ESCAPE, SDLK_PAUSE}));
  EXPECT_EQ(keys_named("F10 for a screenshot, F1 or 'h'"), (std::set<SDLKey>{SDLK_F10, SDLK_F1, SDLK_h}));
  EXPECT_EQ(keys_named("Pad: sticks to fly and look, Start to pause."), std::set<SDLKey>{});
}

// Changing the help to name another key, or dropping a key the game answers, shows here.
TEST_F(HelpKeys, TheHelpNamesEveryKeyTheGameAnswersAndNoOther) {
  const std::set<SDLKey> told = help_keys();
  const std::set<SDLKey> taken = answered();
  for (SDLKey k : {SDLK_l, SDLK_PAUSE, SDLK_F10, SDLK_F11, SDLK_ESCAPE})
    EXPECT_EQ(told.count(k), 1u) << SDL_GetKeyName(k);
  EXPECT_EQ(names(minus(told, taken)), "") << "named by the help, answered by nothing";
  EXPECT_EQ(names(minus(minus(taken, told), readme_only)), "") << "answered, and the help does not say";
  EXPECT_EQ(names(minus(readme_only, taken)), "") << "no longer answered: the list above is stale";
}

// The README's table of keys names each key the help names, and none the game does not answer.
TEST_F(HelpKeys, TheReadmeKeyTableNamesTheHelpsKeys) {
  std::ifstream in(testgl::source_dir() + "/README.md");
  ASSERT_TRUE(in);
  std::set<SDLKey> table;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "| key | what it does |") inside = true;
    if (!inside) continue;
    if (line.empty()) break;
    if (line.rfind("| ", 0) != 0 || line.rfind("| pad", 0) == 0) continue;
    // The first cell: keys apart by blanks and commas, as the table writes them.
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    const std::regex word(R"([A-Za-z0-9]+(?: keys)?)");
    for (std::sregex_iterator it(cell.begin(), cell.end(), word), end; it != end; ++it) {
      const std::string name = it->str();
      if (name == "arrow keys")
        table.insert({SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT});
      else if (name.size() == 1 || (std::isupper(static_cast<unsigned char>(name[0])) && key_named(name)))
        table.insert(key_named(name));
    }
  }
  table.erase(SDLK_UNKNOWN);
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(names(minus(help_keys(), table)), "") << "in the help, not in the README";
  EXPECT_EQ(names(minus(table, answered())), "") << "in the README, answered by nothing";
}

}  // namespace
