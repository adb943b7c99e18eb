// depth_cue.h: far sparks dim toward black, so a wall seen at a slant reads near from far.
#pragma once

namespace drennik {

// Fog to black, linear in the distance from the eye: full brightness up to this many world units,
// black from the second. The clear colour is never fogged, so the outside stays blue. Most sparks a
// player sees along a corridor lie 5 to 25 units away: black at 100 units dimmed them by a tenth at
// most, too little to tell; black at 45 halves a spark 25 units away.
constexpr float depth_cue_start = 8.0f;
constexpr float depth_cue_end = 45.0f;

// Turns the fog on for the 3D picture that follows (the walls are black, so only the sparks dim).
void depth_cue_on();
// The overlay and everything after the 3D picture is drawn without it.
void depth_cue_off();

}  // namespace drennik
