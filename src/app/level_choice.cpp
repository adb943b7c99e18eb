// level_choice.cpp: a level asked for from the page's address, checked against the levels the game has.
#include "app/level_choice.h"

#include "world/levels.h"

namespace drennik {

bool choose_level(const std::string& text, int& level, std::string& why) {
  const std::string range = "1 to " + std::to_string(Levels::count);
  bool digits = !text.empty() && text.size() <= 9;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits) {
    why = "No such level: \"" + text + "\". A level is a number from " + range + ", as in #level=3.";
    return false;
  }
  const int number = std::stoi(text);
  if (!Levels::played(number)) {
    why = "No such level: " + text + ". The levels are " + range + ", as in #level=3.";
    return false;
  }
  level = number;
  return true;
}

}  // namespace drennik
