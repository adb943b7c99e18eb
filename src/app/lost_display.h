// lost_display.h: a game whose X display goes away ends at once instead of hanging on its way out.
#pragma once

namespace drennik {

// From now on, losing the connection to the X display ends the process with status 1 and one line on
// standard error, without the exit handlers: SDL_Quit would talk to the display that is gone, and SDL
// 1.2 over SDL 2 then waits for it forever, deaf to every signal that would end it. Call it once the
// window is open, so that it replaces the handler SDL may set.
void end_on_lost_display();

}  // namespace drennik
