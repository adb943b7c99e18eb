// SDL_keysym.h (web): the browser's SDL keeps its key names with the keyboard's.
#pragma once

#include <SDL.h>
