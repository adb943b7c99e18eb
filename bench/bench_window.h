// bench_window.h: the real OpenGL window that drawing benchmarks share.
#pragma once

// Opens (or reuses) an SDL OpenGL window of w x h; false when there is no display.
bool bench_window(int w, int h);

// The game's own view in that window as the game sets it up: the viewport, the projection, the
// lights, the display lists of blocks and particles, and the levels read from DRENNIK_SOURCE_DIR/data/
// (./data/ without it). False when there is no display.
bool bench_game_window(int w, int h);
