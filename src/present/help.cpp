// help.cpp: what the probe's owner is told, in white for news and yellow for the mouse.
#include "present/help.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "base/config.h"
#include "base/tweak.h"
#include "math/c3_tpl.h"
#include "present/font_ogl.h"
#include "present/overlay.h"

namespace drennik {

namespace {

constexpr int line_pitch = 14;

const char* const gameplay_text[] = {
    "You are a damaged alien spy probe.",
    "With visual systems malfunctioning all you have",
    "left for navigation is some particle detector.",
    "Reach pickup zone (blue) before system failure.",
    "Don't bump into walls - you can't take much more.",
    "Red bar is time left.",
    "Green bar is health.",
    "",
};

// Every key a player uses, each where it works: a page has no F11, and there Escape pauses.
const char* const controls_text[] = {
    "'m' to toggle mouselook! 'r' to invert mouse",
    "w,a,s,d or arrow keys to move.",
#ifdef __EMSCRIPTEN__
    // In a page Escape lets the mouse go and pauses; it never ends the game.
    "Escape or Pause to pause and free the mouse.",
#else
    "Escape to quit, Pause to pause.",
#endif
    "'n' to restart game, 'l' to skip a level.",
    "'f' to toggle fullscreen, 'v' to toggle audio.",
#ifdef __EMSCRIPTEN__
    "F10 for a screenshot.",
#else
    "F10 for a screenshot, F11 to save every frame.",
    "Pad: sticks to fly and look, Start to pause.",
#endif
    "F1 or 'h' for this help.",
#if DRENNIK_EDITMODE
    // The editor's own: its level played as it is now, then the editor again.
    "F5 to play the level as it is now.",
#endif
};

// Says what ran out between the two lines the game has always shown.
std::array<const char*, 3> gameover_text(E_Loss why) {
  return {"        Game over       ", why == LOSS_TIME ? "Out of time." : "Out of health.",
          "Click to continue"};
}

void white() { glColor3ub(250, 250, 250); }
void yellow() { glColor3f(1, 1, 0); }

int cx() { return static_cast<int>(Config::cx()); }
int cy() { return static_cast<int>(Config::cy()); }
int bottom_line() { return static_cast<int>(Config::dy()) - Tweak::helpy_i(); }

// The widest of the lines in pixels.
int widest(const char* const* lines, std::size_t count) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < count; ++i) chars = std::max(chars, std::strlen(lines[i]));
  return static_cast<int>(chars) * Font_ogl::dx();
}

// Drawn through a list recorded once for each way the glyphs are drawn. Lines from their own texture
// are one quad already, and the texture may later hold others: they are drawn each time, never kept.
template <typename Draw>
void recorded(GLuint (&lists)[2], Draw&& draw) {
  const E_FontWay way = Font_ogl::way();
  if (way == FONT_LINES) {
    draw();
    return;
  }
  GLuint& dl = lists[way];
  if (dl != 0) {
    glCallList(dl);
    return;
  }
  dl = glGenLists(1);
  glNewList(dl, GL_COMPILE_AND_EXECUTE);
  draw();
  glEndList();
}

// The block moves with the window; its colour and line steps are recorded with its lines.
template <unsigned N>
void block(GLuint (&lists)[2], int x, const char* const (&lines)[N]) {
  // An empty last line takes no room on the band.
  unsigned rows = N;
  while (rows > 0 && lines[rows - 1][0] == '\0') --rows;
  // A block too tall for the room under its line rises until its last line, and a few pixels under
  // it, are in the window.
  const int height = static_cast<int>(rows) * line_pitch;
  const int top = height <= Tweak::helpy_i() ? bottom_line() : static_cast<int>(Config::dy()) - height - 4;
  glPushMatrix();
  glTranslatef(static_cast<float>(x), static_cast<float>(top), 0);
  dim_band(C3_tpl<int>(0, 0, 0), C3_tpl<int>(widest(lines, N), static_cast<int>(rows) * line_pitch, 0));
  recorded(lists, [&] {
    white();
    Font_ogl::write_lines(lines, N, line_pitch, FONT_TOPLEFT);
  });
  glPopMatrix();
}

void centred(int x, int y, const char* text) {
  Font_ogl::write(C3_tpl<int>(x, y, 0), text, false, FONT_CENTER);
}

// The band under lines centred on x, the first centred on first_y, each the next pitch lower.
void band_centred(int x, int first_y, int pitch, const char* const* lines, std::size_t count) {
  const int w = widest(lines, count), h = Font_ogl::dy();
  dim_band(C3_tpl<int>(x - w / 2, first_y - h / 2, 0),
           C3_tpl<int>(w, static_cast<int>(count - 1) * pitch + h, 0));
}

// White lines centred on x, each the next pitch lower, on their band.
template <unsigned N>
void centred_lines(int x, int first_y, int pitch, const char* const (&lines)[N]) {
  band_centred(x, first_y, pitch, lines, N);
  white();
  for (unsigned i = 0; i < N; ++i) centred(x, first_y + static_cast<int>(i) * pitch, lines[i]);
}

// Twice the size, hanging from a point of the doubled frame.
void large(int x, int y, const char* text) {
  white();
  glPushMatrix();
  glScalef(2, 2, 2);
  glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
  Font_ogl::write(text, false, FONT_TOPLEFT);
  glPopMatrix();
}

}  // namespace

void Help::gameplay() {
  static GLuint dl[2] = {0, 0};
  block(dl, 10, gameplay_text);
}

void Help::controls() {
  static GLuint dl[2] = {0, 0};
  block(dl, cx() + 10, controls_text);
}

void Help::mouselock() {
  yellow();
  centred(cx(), cy() + 60, "Click to grab mouse!");
}

void Help::mouselock_off() {
  yellow();
  centred(cx(), cy() + 60, "Mouse grabbed.");
  centred(cx(), cy() + 80, "Press 'm' if you wish to release it.");
}

void Help::fin() {
  static const char* const lines[] = {"Level cleared.", "Click to continue."};
  centred_lines(cx(), cy() - 70, 20, lines);
}

void Help::end() {
  static const char* const lines[] = {"You finished the game.", "Thanks for playing.", "Click to exit."};
  centred_lines(cx(), cy() - 90, 20, lines);
}

void Help::gameover(E_Loss why) {
  static GLuint lists[2][2] = {{0, 0}, {0, 0}};
  // The list holds the text; the centre is the window's as it is now, after any resize.
  glPushMatrix();
  glTranslatef(static_cast<float>(cx()), static_cast<float>(cy()), 0);
  const std::array<const char*, 3> lines = gameover_text(why);
  band_centred(0, 0, line_pitch, lines.data(), lines.size());
  recorded(lists[why], [why] {
    const std::array<const char*, 3> text = gameover_text(why);
    white();
    Font_ogl::write_lines(text.data(), text.size(), line_pitch, FONT_CENTER);
  });
  glPopMatrix();
}

std::vector<std::string> Help::gameplay_lines() {
  return {std::begin(gameplay_text), std::end(gameplay_text)};
}

std::vector<std::string> Help::controls_lines() {
  return {std::begin(controls_text), std::end(controls_text)};
}

void Help::title() { large(125, 22, "drennik"); }

// Centred like the level's title, its cells' top 20 pixels down, above the title's.
void Help::paused() {
  constexpr float top = 20;
  white();
  glPushMatrix();
  glScalef(2, 2, 2);
  glTranslatef(static_cast<float>(Config::cx()) / 2, (top + static_cast<float>(Font_ogl::dy())) / 2, 0);
  Font_ogl::write("game paused", false, FONT_CENTER);
  glPopMatrix();
}

}  // namespace drennik
