// tweak.h: the tuning scope every other file asks for its numbers.
#pragma once

#include "base/tweak_release.h"
