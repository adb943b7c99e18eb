// colour_blend.h: a colour part of the way from one to another.
#pragma once

#include "math/c3_tpl.h"

namespace drennik {

C3_tpl<int> interpolate(C3_tpl<int> a, C3_tpl<int> b, int percent);
C3_tpl<int> interpolate(C3_tpl<int> a, C3_tpl<int> b, int total, int t);

}  // namespace drennik
