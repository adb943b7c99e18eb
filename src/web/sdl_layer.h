// sdl_layer.h: SDL 1.2 as the game uses it on the desktop, on top of the browser's SDL.
//
// The browser's SDL reports focus and the tab's visibility as window events, which SDL 1.2 never
// sends: they arrive here as the active events the game pauses on, and so does Escape (the page's key
// for letting the mouse go, which must never end the game) and the browser taking the pointer back.
// The cursor keeps its own state (the browser's answers whether the pointer is locked, which it is
// only once the page asks), showing it lets the pointer go; a delay returns at once, as the page
// must; the frame's pending drawing is finished at the swap.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// SDL 1.2's attribute for the swap interval, which the browser's SDL lacks (it stops the page on an
// attribute it does not know); the page is always paced by the display.
constexpr int web_SDL_GL_SWAP_CONTROL = 0x5700;

extern "C" {
int web_SDL_GL_SetAttribute(int attribute, int value);
int web_SDL_PollEvent(SDL_Event* event);
int web_SDL_ShowCursor(int toggle);
SDL_GrabMode web_SDL_WM_GrabInput(SDL_GrabMode mode);
void web_SDL_GL_SwapBuffers(void);
void web_SDL_Delay(Uint32 ms);
int web_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
int web_Mix_QuerySpec(int* frequency, Uint16* format, int* channels);
// Declared by SDL 1.2's headers; the browser's SDL has it without saying so.
Uint8* SDL_GetKeyState(int* numkeys);
}
