// gl_fixture.cpp: opens the test window before any test runs, as the game does, and reads pixels back.
#include "support/gl_fixture.h"

#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/config.h"

namespace testgl {

namespace {
SDL_Surface* surface = nullptr;
}

void window(int w, int h) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "test window: SDL_Init failed: %s\n", SDL_GetError());
    std::exit(1);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  surface = SDL_SetVideoMode(w, h, 0, SDL_OPENGL | SDL_RESIZABLE);
  if (!surface) {
    fprintf(stderr, "test window: SDL_SetVideoMode failed: %s\n", SDL_GetError());
    std::exit(1);
  }
  drennik::Config::resolution(w, h);
  glViewport(0, 0, w, h);
  // Drawing and reading use GL's default buffer, as the game does: the back buffer of a
  // double-buffered window, or the offscreen buffer that SDL 1.2 over SDL 2 draws into, where
  // naming GL_BACK is an error.
}

C3_tpl<int> pixel(int x, int y) {
  unsigned char rgb[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

C3_tpl<int> pixel_top(int x, int y_from_top) { return pixel(x, surface->h - 1 - y_from_top); }

std::uint32_t depth(int x, int y) {
  GLuint value = 0;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &value);
  return value;
}

void clear(float r, float g, float b) {
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

std::string source_dir() {
  const char* dir = std::getenv("DRENNIK_SOURCE_DIR");
  return dir ? dir : ".";
}

}  // namespace testgl

// Every drawing test program shares one window: opening it is the slow part.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) listing = true;
  if (!listing) testgl::window(testgl::width, testgl::height);
  int result = RUN_ALL_TESTS();
  SDL_Quit();
  return result;
}
