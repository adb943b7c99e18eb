// lost_display.cpp: the X input/output error handler that ends the game when its display is gone.
#include "app/lost_display.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>

#include "base/signals.h"

namespace drennik {

namespace {

int display_lost(Display*) {
  std::cout.flush();
  std::cerr << "Error : lost the connection to the display" << std::endl;
  // A recording cut short here is kept as a fatal signal keeps it, and said so the same way.
  Signals::write_fatal_note();
  std::_Exit(1);
}

}  // namespace

void end_on_lost_display() { XSetIOErrorHandler(display_lost); }

}  // namespace drennik
