// keys_test.cpp: keys numbered as the browser's SDL gives them and as SDL 1.2 does, both ways.
#include "web/keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct Key {
  const char* name;
  int desktop;  // SDL 1.2's, from its own header
  int browser;  // the browser's SDL: the character, or the scancode plus 1024
};

const Key keys[] = {
    {"up", SDLK_UP, 1106},
    {"down", SDLK_DOWN, 1105},
    {"right", SDLK_RIGHT, 1103},
    {"left", SDLK_LEFT, 1104},
    {"a", SDLK_a, 'a'},
    {"w", SDLK_w, 'w'},
    {"z", SDLK_z, 'z'},
    {"0", SDLK_0, '0'},
    {"9", SDLK_9, '9'},
    {"F1", SDLK_F1, 1082},
    {"F10", SDLK_F10, 1091},
    {"F11", SDLK_F11, 1092},
    {"F12", SDLK_F12, 1093},
    {"F15", SDLK_F15, 1130},
    {"Escape", SDLK_ESCAPE, 27},
    {"space", SDLK_SPACE, ' '},
    {"return", SDLK_RETURN, 13},
    {"backspace", SDLK_BACKSPACE, 8},
    {"tab", SDLK_TAB, 9},
    {"delete", SDLK_DELETE, 127},
    {"keypad 0", SDLK_KP0, 1122},
    {"keypad 9", SDLK_KP9, 1121},
    {"keypad enter", SDLK_KP_ENTER, 1112},
    {"page up", SDLK_PAGEUP, 1099},
    {"home", SDLK_HOME, 1098},
    {"left shift", SDLK_LSHIFT, 1249},
    {"right control", SDLK_RCTRL, 1252},
    {"left alt", SDLK_LALT, 1250},
    {"caps lock", SDLK_CAPSLOCK, 1081},
    {"print screen", SDLK_PRINT, 316},
    {"pause", SDLK_PAUSE, 1096},
};

TEST(WebKeys, EachKeyIsTheSameKeyOnBothBuilds) {
  for (const Key& key : keys) {
    EXPECT_EQ(web::desktop_key(key.browser), key.desktop) << key.name;
    EXPECT_EQ(web::browser_key(key.desktop), key.browser) << key.name;
  }
}

// Whatever the browser reports (a character below 128, a scancode over 1024) comes back as itself
// after a recording and a playback, or is recorded as SDL's unknown key.
TEST(WebKeys, BrowserKeysComeBackAsThemselves) {
  for (int browser = 0; browser < 2048; ++browser) {
    if (browser >= 128 && browser < 1024) continue;
    // Pause's DOM code: the web layer hands it to the game as the browser's SDLK_PAUSE (1096).
    if (browser == 19) continue;
    const int desktop = web::desktop_key(browser);
    if (desktop == 0) continue;
    EXPECT_LT(desktop, SDLK_LAST) << browser;
    EXPECT_EQ(web::browser_key(desktop), browser) << browser;
  }
}

TEST(WebKeys, KeysSdl12HasNoNumberForAreRecordedAsUnknown) {
  EXPECT_EQ(web::desktop_key(1024 | 115), 0);  // F24
  EXPECT_EQ(web::desktop_key(1024 | 107), 0);  // F16
}

}  // namespace
