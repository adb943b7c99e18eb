// main_stub.cpp: placeholder entry until start-up and the main loop land.
#include "shell/main.h"

int SDL_main(int, char**) { return 0; }
