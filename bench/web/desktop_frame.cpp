// desktop_frame.cpp: the desktop's frame of the scene the browser's bench holds for its picture (level
// 3 after 20 s of play, the same particles), saved as a BMP to compare the two builds' pixels.
//   drennik_frame out.bmp [data-dir [level]]    (under an X server; 800 x 600)
#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "base/savefile.h"
#include "present/screenshot.h"
#include "scene.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: drennik_frame out.bmp [data-dir [level]]" << std::endl;
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !SDL_SetVideoMode(800, 600, 0, SDL_OPENGL)) {
    std::cerr << "drennik_frame: no window: " << SDL_GetError() << std::endl;
    return 1;
  }
  scene::view(800, 600, argc > 2 ? argv[2] : "data/");
  const int level = argc > 3 ? std::atoi(argv[3]) : 3;
  scene::Play play = scene::level_after(level, 20000);
  // Read before the swap: the finished frame is in the buffer GL reads by default.
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  play.game->draw();
  std::string bmp;
  const bool saved = drennik::screenshot_bmp(800, 600, &bmp) && drennik::Savefile::replace(argv[1], bmp);
  std::cout << "level " << level << " after 20 s: " << scene::in_view(*play.game) << " particles in view"
            << std::endl;
  SDL_Quit();
  return saved ? 0 : 1;
}
