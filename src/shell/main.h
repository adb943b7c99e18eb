// main.h: the program's entry, start-up and main loop.
#pragma once

#include <string>

struct SDL_Surface;

// Reads the command line and runs the game; the result is the process status.
int SDL_main(int argc, char** argv);

namespace drennik {

// The video surface SDL_SetVideoMode returned last; null after a failed mode change.
extern SDL_Surface* screen;

int SDL_main(int width, int height, bool fullscreen, bool audio, std::string dir);
bool setmode(int w, int h, bool fullscreen);
bool testspeed();
std::string resource_path(std::string dir);
void light();

}  // namespace drennik
