// tweak_release.cpp: the release tuning set; its numbers live in the header so they cost nothing.
#include "base/tweak_release.h"

void Tweak::tick() {}
