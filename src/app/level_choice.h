// level_choice.h: a level asked for by name from outside the command line (the page's #level=3), read
// as the game's own number of it or refused with the reason.
#pragma once

#include <string>

namespace drennik {

// text as the level to start on: whole decimal digits, one of the levels played in order. False, with
// the sentence to show the player in why, for anything else (level is left as it was).
bool choose_level(const std::string& text, int& level, std::string& why);

}  // namespace drennik
