// overlay.h: drawing in window pixels over the 3D picture: the 2D bracket, bars and the crosshair.
#pragma once

#include "math/c3_tpl.h"

namespace drennik {

// Drawing in window pixels: origin top left, y down. Pass (0, 0) for the window size.
void ortho2d(float w, float h);
// Leaves the overlay; turns lighting and the depth test on again.
void ortho2d_off();

void bar(C3_tpl<int> pos, C3_tpl<int> size);
// What a dim band lets show through of what lies under it: a spark at full brightness is this bright.
constexpr float dim_band_shows = 0.25f;
// Pixels the band reaches past its text on every side.
constexpr int dim_band_margin = 3;
// A dark band under a box of text, top-left corner pos, so that every letter reads over bright
// sparks; it leaves the colour black and blending off.
void dim_band(C3_tpl<int> pos, C3_tpl<int> size);
// Kept because the game's design names it; the game never calls it.
void crosshair();

}  // namespace drennik
