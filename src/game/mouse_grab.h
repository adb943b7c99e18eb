// mouse_grab.h: the mouse held by the window (cursor hidden, motion relative) or let go.
#pragma once

namespace drennik {

void lockmouse();
void unlockmouse();
void togglemouselock();
bool ismouselocked();

}  // namespace drennik
