// level_title.cpp: a level's number and title, or the sandbox's, and where they are written.
#include "present/level_title.h"

#include <GL/gl.h>

#include "base/config.h"
#include "math/c3_tpl.h"
#include "present/font_ogl.h"
#include "world/levels.h"

namespace drennik {

namespace {

// Top of the title's cells, in pixels: clear of the gauges (down to 35) and of "game paused" (to 48).
constexpr int title_top = 56;
constexpr int note_top = 92;

}  // namespace

std::string Leveltitle::text(int level) {
  if (!Levels::played(level)) return Levels::sandbox().title;
  return "level " + std::to_string(level) + " of " + std::to_string(Levels::count) + ": " +
         Levels::at(level).title;
}

std::string Leveltitle::note(int level) {
  if (Levels::played(level)) return "";
    // In a page Escape pauses and lets the mouse go: a page has no window for it to close.
#ifdef __EMSCRIPTEN__
  return "All six levels are behind you: nothing to win here. 'n' starts again at level 1, Escape pauses.";
#else
  return "All six levels are behind you: nothing to win here. 'n' starts again at level 1, Escape quits.";
#endif
}

std::string Leveltitle::own(const std::string& name) {
  // Wider than this, the title at twice the font's size leaves an 800-pixel window.
  constexpr std::size_t longest = 28;
  std::string shown = name.size() > longest ? "..." + name.substr(name.size() - (longest - 3)) : name;
  for (char& c : shown)
    if (c < 0x20 || c > 0x7e) c = '?';
  return "your level: " + shown;
}

void Leveltitle::draw(int level) { draw(text(level), note(level)); }

void Leveltitle::draw(const std::string& title, const std::string& second) {
  const float cx = static_cast<float>(Config::cx());
  const float cell_height = static_cast<float>(Font_ogl::dy());
  glColor3ub(250, 250, 250);
  glPushMatrix();
  glLoadIdentity();
  // Centred in the doubled frame, where its box's middle lies half a cell below its top.
  glScalef(2, 2, 2);
  glTranslatef(cx / 2, (title_top + cell_height) / 2, 0);
  Font_ogl::write(title, false, FONT_CENTER);
  glPopMatrix();
  if (!second.empty())
    Font_ogl::write(C3_tpl<int>(static_cast<int>(Config::cx()), note_top + Font_ogl::dy() / 2, 0), second,
                    false, FONT_CENTER);
}

}  // namespace drennik
