// overlay.h: drawing in window pixels over the 3D picture: the 2D bracket, bars and the crosshair.
#pragma once

#include "math/c3_tpl.h"

namespace drennik {

// Drawing in window pixels: origin top left, y down. Pass (0, 0) for the window size.
void ortho2d(float w, float h);
// Leaves the overlay; turns lighting and the depth test on again.
void ortho2d_off();

void bar(C3_tpl<int> pos, C3_tpl<int> size);
// Kept because the game's design names it; the game never calls it.
void crosshair();

}  // namespace drennik
