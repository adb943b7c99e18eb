// mouse_grab.h: the mouse held by the window (cursor hidden, motion relative) or let go.
#pragma once

namespace drennik {

void lockmouse();
void unlockmouse();
void togglemouselock();
bool ismouselocked();
// SDL moved the pointer itself (a grab, a new video mode, the focus back): the next motion it reports
// carries that jump, not the player's hand. lockmouse() says so too.
void mouse_jumped();
// True once, for the first motion after a jump: it is to turn nothing.
bool take_mouse_jump();

}  // namespace drennik
