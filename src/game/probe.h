// probe.h: the probe's size and speed as the game moves it: one home for the game, the level kit
// and the demo pilot, which plan its flights.
#pragma once

namespace drennik {

// The probe counts as a cube of this half-edge around its position in every collision test.
constexpr float probe_margin = 0.12f;
// World units a millisecond with forward held: a tick's amount per millisecond times the player
// speed (entity.cpp, tweak_release.h); a test flies a loose probe to hold them equal.
constexpr double probe_speed = 0.03;

}  // namespace drennik
