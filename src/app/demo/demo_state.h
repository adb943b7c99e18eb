// demo_state.h: the line that says how a run ended, exact enough that two runs with the same line
// ended the same: level, state, probe position and view, gauges and the particle store.
#pragma once

#include <cstdint>
#include <string>

namespace drennik {

class Game;
class Particles;

// Positions, births and lifetimes of every particle, in store order, folded into one number.
std::uint64_t store_checksum(const Particles& particles);
// "level L state S pos X Y Z view P Y R health H time T particles N store C", floats in hexadecimal;
// "no level" when there is none (between a lost level and the next).
std::string state_line(const Game* game);

}  // namespace drennik
