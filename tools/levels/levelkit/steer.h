// steer.h: how a player flies toward a point: the mouse motion that turns the view onto it.
#pragma once

#include "math/c3_tpl.h"

namespace levelkit {

struct Steer {
  int dx = 0;           // mouse pixels to the right
  int dy = 0;           // mouse pixels down
  double distance = 0;  // world units to the point
};

// The mouse motion, at the game's five pixels a degree, that turns a probe at here with view rotation
// onto target, and how far target is.
Steer steer_toward(C3_tpl<float> here, C3_tpl<float> rotation, C3_tpl<float> target);

}  // namespace levelkit
