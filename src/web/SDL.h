// SDL.h (web): the browser's SDL, with what the game expects of SDL 1.2 on the desktop supplied by the
// web layer (focus events, the cursor's own state, a delay that never blocks the page).
#pragma once

// The game brings its own main: SDL is not to rename it.
#define SDL_MAIN_HANDLED
#include_next <SDL.h>

#include "web/sdl_layer.h"

#ifndef WEB_SDL_LAYER_ITSELF
#define SDL_PollEvent web_SDL_PollEvent
#define SDL_ShowCursor web_SDL_ShowCursor
#define SDL_WM_GrabInput web_SDL_WM_GrabInput
#define SDL_GL_SwapBuffers web_SDL_GL_SwapBuffers
#define SDL_Delay web_SDL_Delay
#define SDL_GL_SetAttribute web_SDL_GL_SetAttribute
#ifndef SDL_GL_SWAP_CONTROL
#define SDL_GL_SWAP_CONTROL web_SDL_GL_SWAP_CONTROL
#endif
#endif
