// main.cpp: SDL 1.2 on Linux has no main wrapper, so this hands straight to the game's entry.
#include "app/main.h"

int main(int argc, char** argv) { return SDL_main(argc, argv); }
