// gamepad.cpp: the pad opened at start-up, its axes kept as two sticks, and what the sticks ask for.
#include "game/gamepad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/game.h"

namespace drennik {

namespace {

// An axis's far end, either way (SDL's -32768 counts as the end too).
constexpr int axis_end = 32767;
// tan(22.5 degrees): an axis that is less than this share of the other is no direction of its own.
constexpr double eighth_lean = 0.41421356237309503;

// The first axis of the right stick; the left stick is always 0 and 1. A pad of four axes has it at 2,
// and with no pad opened the events pushed are taken as the usual pads' numbers.
int right_axis = 3;

// One axis of the right stick as the game reads it: 0 within the dead zone.
int outside_dead_zone(int value) { return std::abs(value) <= Gamepad::dead_zone ? 0 : value; }

// An axis past the dead zone as a share of its way from the zone's edge to its end, with its sign.
double share(int value) {
  const int magnitude = std::abs(value);
  if (magnitude <= Gamepad::dead_zone) return 0;
  const double part =
      std::min(1.0, static_cast<double>(magnitude - Gamepad::dead_zone) / (axis_end - Gamepad::dead_zone));
  return value < 0 ? -part : part;
}

}  // namespace

void Gamepad::open_first(std::ostream& out, std::ostream& err) {
  // Without the joystick's part of SDL, or without a pad, the game plays as ever and says nothing.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0 || SDL_NumJoysticks() < 1) return;
  const char* name = SDL_JoystickName(0);
  const char* shown = name != nullptr && name[0] != '\0' ? name : "without a name";
  SDL_Joystick* pad = SDL_JoystickOpen(0);
  if (pad == nullptr) {
    err << "Gamepad " << shown << " cannot be opened" << std::endl;
    return;
  }
  SDL_JoystickEventState(SDL_ENABLE);
  right_axis = right_stick_axis(SDL_JoystickNumAxes(pad));
  out << "Gamepad: " << shown << std::endl;
}

int Gamepad::right_stick_axis(int axes) { return axes >= 5 ? 3 : 2; }

bool Gamepad::take(const SDL_Event& event) {
  if (event.type != SDL_JOYAXISMOTION) return false;
  const int value = event.jaxis.value;
  const int axis = event.jaxis.axis;
  if (axis == 0) move_.x = value;
  if (axis == 1) move_.y = value;
  if (axis == right_axis) look_.x = value;
  if (axis == right_axis + 1) look_.y = value;
  return true;
}

Stick Gamepad::look() const {
  Stick read;
  read.x = outside_dead_zone(look_.x);
  read.y = outside_dead_zone(look_.y);
  return read;
}

unsigned Gamepad::held(Stick move) {
  const double x = move.x;
  const double y = move.y;
  if (x * x + y * y <= static_cast<double>(dead_zone) * dead_zone) return 0;
  unsigned bits = 0;
  if (std::fabs(y) >= eighth_lean * std::fabs(x)) bits |= Game::held_bit(y < 0 ? SDLK_w : SDLK_s);
  if (std::fabs(x) >= eighth_lean * std::fabs(y)) bits |= Game::held_bit(x < 0 ? SDLK_a : SDLK_d);
  return bits;
}

Lookturn Gamepad::turning(Stick look, unsigned ms) {
  const double pixels = full_turn_pixels_per_s * ms / 1000.0;
  Lookturn turn;
  turn.x = share(look.x) * pixels;
  turn.y = share(look.y) * pixels;
  return turn;
}

}  // namespace drennik
