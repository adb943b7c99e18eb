// lost_display_web.cpp: a page has no X display to lose; the browser ends it with the tab.
#include "app/lost_display.h"

namespace drennik {

void end_on_lost_display() {}

}  // namespace drennik
