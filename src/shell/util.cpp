// util.cpp: the 2D overlay, error lines, screenshots, bars, the crosshair, mouse grab and colour blends.
#include "shell/util.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/savefile.h"

namespace drennik {

void error() {
  GLenum code = glGetError();
  if (code != GL_NO_ERROR) std::cerr << "GL_ERROR: " << gluErrorString(code) << std::endl;
}

void ortho2d(float w, float h) {
  if (w == 0) {
    w = static_cast<float>(Config::dx());
    h = static_cast<float>(Config::dy());
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0, w, h, 0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void ortho2d_off() {
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

std::string screenshot_name(unsigned n) {
  return std::string("drennik") + "_screenshot_" + std::to_string(n) + ".bmp";
}

bool screenshot_bmp(int w, int h, std::string* bmp) {
  if (w <= 0 || h <= 0) return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
  if (!surface) return false;

  // The frame about to be shown is finished in the buffer GL reads by default: the back buffer
  // of the double-buffered window, or the layer over SDL 2's own offscreen buffer, where naming
  // GL_BACK is an error. (The front buffer reads black on software renderers after the swap.)
  std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

  // OpenGL hands the bottom row first; the file wants the top row first.
  SDL_LockSurface(surface);
  auto* out = static_cast<std::uint8_t*>(surface->pixels);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(h - 1 - y) * row, row,
                out + static_cast<size_t>(y) * surface->pitch);
  SDL_UnlockSurface(surface);

  // Made in memory, so that the file is written as saves are: a fresh file renamed into place, never
  // through a link planted at the name. Room for the pixels at 4 bytes each and any header.
  const size_t room = static_cast<size_t>(w) * h * 4 + static_cast<size_t>(h) * 4 + 4096;
  std::vector<char> buffer(room <= INT_MAX ? room : 0);
  SDL_RWops* memory = buffer.empty() ? nullptr : SDL_RWFromMem(buffer.data(), static_cast<int>(room));
  bool made = false;
  if (memory) {
    made = SDL_SaveBMP_RW(surface, memory, 0) == 0;
    const int size = SDL_RWtell(memory);
    made = made && size > 0;
    if (made) bmp->assign(buffer.data(), static_cast<size_t>(size));
    SDL_RWclose(memory);
  }
  SDL_FreeSurface(surface);
  return made;
}

bool screenshot(int w, int h, unsigned n) {
  std::string bmp;
  if (!screenshot_bmp(w, h, &bmp)) return false;
  if (n == 0) n = static_cast<unsigned>(time(nullptr));
  return Savefile::replace(screenshot_name(n), bmp);
}

unsigned record_screenshot(int w, int h, unsigned after) {
  std::string bmp;
  if (!screenshot_bmp(w, h, &bmp)) return after;
  for (unsigned n = after + 1; n != 0; ++n) {
    const std::string name = screenshot_name(n);
    struct stat st {};
    // A frame of an earlier recording (or any file, or link) keeps its name: the numbering goes past it.
    if (::lstat(name.c_str(), &st) == 0) continue;
    // Every frame flushed to disk would halve the frame rate of a recording; a fresh file linked
    // into place still never replaces a file, nor writes through a link.
    if (Savefile::create(name, bmp, false)) return n;
    if (errno != EEXIST) return after;
  }
  return after;
}


void bar(C3_tpl<int> pos, C3_tpl<int> size) {
  glBegin(GL_QUADS);
  glVertex2i(pos.x, pos.y);
  glVertex2i(pos.x + size.x, pos.y);
  glVertex2i(pos.x + size.x, pos.y + size.y);
  glVertex2i(pos.x, pos.y + size.y);
  glEnd();
}

void crosshair() {
  static GLuint dl = 0;
  if (dl) {
    glCallList(dl);
    return;
  }
  dl = glGenLists(1);
  glNewList(dl, GL_COMPILE_AND_EXECUTE);
  glBegin(GL_LINES);
  glVertex2i(320, 226);
  glVertex2i(320, 236);
  glVertex2i(320, 254);
  glVertex2i(320, 244);
  glVertex2i(306, 240);
  glVertex2i(316, 240);
  glVertex2i(334, 240);
  glVertex2i(324, 240);
  glEnd();
  glEndList();
}

void lockmouse() {
  SDL_ShowCursor(0);
  SDL_WM_GrabInput(SDL_GRAB_ON);
}

void unlockmouse() {
  SDL_ShowCursor(1);
  SDL_WM_GrabInput(SDL_GRAB_OFF);
}

bool ismouselocked() { return SDL_ShowCursor(-1) == 0; }

void togglemouselock() {
  if (ismouselocked())
    unlockmouse();
  else
    lockmouse();
}

C3_tpl<int> interpolate(C3_tpl<int> a, C3_tpl<int> b, int percent) {
  auto blend = [percent](int from, int to) {
    return from + static_cast<int>(static_cast<float>(to - from) / 100.0f * static_cast<float>(percent));
  };
  return {blend(a.x, b.x), blend(a.y, b.y), blend(a.z, b.z)};
}

C3_tpl<int> interpolate(C3_tpl<int> a, C3_tpl<int> b, int total, int t) {
  int percent = 0;
  if (total != 0) {
    double p = static_cast<double>(t) / (static_cast<double>(total) / 100.0);
    p = std::clamp(p, 0.0, 100.0);
    percent = static_cast<int>(p);
  }
  return interpolate(a, b, percent);
}

}  // namespace drennik

std::ostream& operator<<(std::ostream& out, C3_tpl<float> v) {
  return out << v.x << ' ' << v.y << ' ' << v.z;
}
