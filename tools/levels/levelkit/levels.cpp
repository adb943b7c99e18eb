// levels.cpp: the table of shipped levels.
#include "levelkit/levels.h"

namespace levelkit {

const std::vector<Shipped>& shipped_levels() {
  static const std::vector<Shipped> table = {
      {"level_easy1", {40, 40, 40}, "a room, its door behind a screen"},
      {"level_easy2", {23.8332f, 40.7511f, 39.2292f}, "a square tube bent twice"},
      {"level_stair", {31.4259f, 51.8435f, 46.8324f}, "two storeys of corridors, a stairwell between them"},
      {"level_atrium", {38.1786f, 18.0645f, 45.3965f}, "a corridor on two floors, a blind room off each"},
      {"level_rooms", {16.2624f, 15.1276f, 14.3564f}, "rooms round the start room, one tour out through a ceiling, two blind rooms"},
      {"level_so", {36.9157f, 63.5921f, 68.64f}, "a corridor winding through three floors, three blind passages"},
      {"save", {0, 0.4f, 0}, "the sandbox: a floor and a pillar"},
  };
  return table;
}

}  // namespace levelkit
