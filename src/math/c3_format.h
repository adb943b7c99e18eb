// c3_format.h: the text form of a point.
#pragma once

#include <ostream>

#include "math/c3_tpl.h"

// x, y and z with the stream's default format, single blanks between, no line end.
// It sits beside C3_tpl in the global namespace so that lookup always finds it.
std::ostream& operator<<(std::ostream& out, C3_tpl<float> v);
