// SDL_mixer.h (web): the browser's SDL_mixer; whether the device is open comes from the web layer.
#pragma once

#include_next <SDL_mixer.h>

#include "web/sdl_layer.h"

#ifndef WEB_SDL_LAYER_ITSELF
#define Mix_OpenAudio web_Mix_OpenAudio
#define Mix_QuerySpec web_Mix_QuerySpec
#endif
