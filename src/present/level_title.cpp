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
  return "All six levels are behind you: nothing to win here. 'n' starts again at level 1, Escape quits.";
}

void Leveltitle::draw(int level) {
  const float cx = static_cast<float>(Config::cx());
  const float cell_height = static_cast<float>(Font_ogl::dy());
  glColor3ub(250, 250, 250);
  glPushMatrix();
  glLoadIdentity();
  // Centred in the doubled frame, where its box's middle lies half a cell below its top.
  glScalef(2, 2, 2);
  glTranslatef(cx / 2, (title_top + cell_height) / 2, 0);
  Font_ogl::write(text(level), false, FONT_CENTER);
  glPopMatrix();
  const std::string second = note(level);
  if (!second.empty())
    Font_ogl::write(C3_tpl<int>(static_cast<int>(Config::cx()), note_top + Font_ogl::dy() / 2, 0), second,
                    false, FONT_CENTER);
}

}  // namespace drennik
