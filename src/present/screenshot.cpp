// screenshot.cpp: the finished frame saved as a BMP in the working directory.
#include "present/screenshot.h"

#include <GL/gl.h>
#include <SDL.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/savefile.h"

namespace drennik {

std::string screenshot_name(unsigned n, unsigned copy) {
  return std::string("drennik") + "_screenshot_" + std::to_string(n) +
         (copy > 0 ? "_" + std::to_string(copy) : "") + ".bmp";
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

  // Made in memory, so that the file is written as saves are: a fresh file linked into place, never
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

namespace {

// The frame could not be read back into a picture: said as a file's failure is.
void unreadable(std::string* why) {
  if (why != nullptr) *why = "the frame could not be made into a picture";
}

}  // namespace

bool screenshot(int w, int h, unsigned n, std::string* why) {
  std::string bmp;
  if (!screenshot_bmp(w, h, &bmp)) {
    unreadable(why);
    return false;
  }
  if (n == 0) n = static_cast<unsigned>(time(nullptr));
  std::string name, failure;
  const auto copy_name = [n](unsigned copy) { return screenshot_name(n, copy); };
  if (Savefile::create_first_free(copy_name, bmp, name, &failure)) return true;
  if (why != nullptr)
    *why = errno == EEXIST ? screenshot_name(n) + ": a thousand pictures of that name are already there"
                           : name + ": " + failure;
  return false;
}

unsigned capture_screenshot(int w, int h, unsigned after, std::string* why) {
  std::string bmp;
  if (!screenshot_bmp(w, h, &bmp)) {
    unreadable(why);
    return after;
  }
  std::string failure;
  for (unsigned n = after + 1; n != 0; ++n) {
    const std::string name = screenshot_name(n);
    struct stat st {};
    // A frame of an earlier capture (or any file, or link) keeps its name: the numbering goes past it.
    if (::lstat(name.c_str(), &st) == 0) continue;
    // Every frame flushed to disk would halve the frame rate of a capture; a fresh file linked
    // into place still never replaces a file, nor writes through a link.
    if (Savefile::create(name, bmp, false, &failure)) return n;
    if (errno != EEXIST) {
      if (why != nullptr) *why = name + ": " + failure;
      return after;
    }
  }
  return after;
}

}  // namespace drennik
