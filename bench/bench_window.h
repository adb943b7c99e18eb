// bench_window.h: the real OpenGL window that drawing benchmarks share.
#pragma once

// Opens (or reuses) an SDL OpenGL window of w x h; false when there is no display.
bool bench_window(int w, int h);
