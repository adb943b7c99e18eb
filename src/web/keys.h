// keys.h: the desktop's SDL 1.2 number of a key and the browser's SDL number of it, both ways, so
// that a run recorded in the browser plays on the desktop and the other way round.
//
// The browser's SDL numbers keys as SDL 1.3 does: a key with a character is its character, as in SDL
// 1.2; any other (arrows, F-keys, the keypad, modifiers) is its scancode plus 1024 (the up arrow is
// 1106, SDL 1.2's 273). Recorded runs keep the desktop's numbers on both builds.
#pragma once

namespace web {

// The desktop's number for a key the browser's SDL reported; 0 (SDL's unknown key) for a key SDL
// 1.2 has no number for.
int desktop_key(int browser);
// The browser's SDL number for a key a recorded run gives in the desktop's numbers; 0 for none.
int browser_key(int desktop);

}  // namespace web
