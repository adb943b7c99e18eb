// startup_gl_test.cpp: the video mode, the speed test and its slow screen, and the lights, in a real
// window.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/main.h"
#include "base/config.h"
#include "game/game.h"
#include "game/probe.h"
#include "present/font_ogl.h"
#include "present/help.h"
#include "present/level_title.h"
#include "present/overlay.h"
#include "present/text_lines.h"
#include "support/events.h"
#include "support/gl_fixture.h"
#include "support/text_frame.h"

namespace {

using shelltest::drain;
using shelltest::key_event;
using shelltest::typed;

std::vector<GLfloat> projection() {
  std::vector<GLfloat> m(16);
  glGetFloatv(GL_PROJECTION_MATRIX, m.data());
  return m;
}

// Back to the window every other test program starts with.
void restore() {
  ASSERT_TRUE(drennik::setmode(testgl::width, testgl::height, false));
  drain();
}

}  // namespace

TEST(Setmode, OpensTheSizeAskedForWithCaptionViewportAndPerspective) {
  struct Case {
    int w, h;
  };
  const Case cases[] = {{640, 480}, {1000, 500}, {800, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_TRUE(drennik::setmode(c.w, c.h, false));
    ASSERT_NE(drennik::screen, nullptr);
    EXPECT_EQ(drennik::screen, SDL_GetVideoSurface());
    EXPECT_EQ(drennik::screen->w, c.w);
    EXPECT_EQ(drennik::screen->h, c.h);
    EXPECT_EQ(drennik::screen->flags & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(drennik::Config::dx(), static_cast<unsigned>(c.w));
    EXPECT_EQ(drennik::Config::dy(), static_cast<unsigned>(c.h));

    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, "drennik");
    EXPECT_STREQ(icon, "");

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], c.w);
    EXPECT_EQ(viewport[3], c.h);

    // 75 degrees of vertical view, the aspect of the window, far 250, and the near plane's corners a
    // little less than the probe's margin from the eye.
    const std::vector<GLfloat> m = projection();
    const double focal = 1.0 / std::tan(75.0 / 2 * M_PI / 180);
    EXPECT_NEAR(m[5], focal, 1e-5);
    EXPECT_NEAR(m[0], focal * c.h / c.w, 1e-5);
    const double aspect = static_cast<double>(c.w) / c.h;
    const double near = 0.95 * drennik::probe_margin / std::sqrt(1 + (1 + aspect * aspect) / (focal * focal));
    EXPECT_NEAR(m[10], -(250 + near) / (250 - near), 1e-5);
    EXPECT_NEAR(m[14], -2 * 250 * near / (250 - near), 1e-6);
    EXPECT_FLOAT_EQ(m[11], -1);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  }
  restore();
}

// A side of 0 is the display's, whichever mode was set before, and the overlay is told what the
// window really got. (The display's size here is a made-up one smaller than the screen.)
TEST(Setmode, ZeroTakesTheDisplaysSizeAndRecordsIt) {
  drennik::display_size(900, 650);
  struct Case {
    int w, h, want_w, want_h;
  } cases[] = {{0, 400, 900, 400}, {500, 0, 500, 650}, {0, 0, 900, 650}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_TRUE(drennik::setmode(700, 500, false));
    ASSERT_TRUE(drennik::setmode(c.w, c.h, false));
    EXPECT_EQ(drennik::screen->w, c.want_w);
    EXPECT_EQ(drennik::screen->h, c.want_h);
    EXPECT_EQ(drennik::Config::dx(), static_cast<unsigned>(c.want_w));
    EXPECT_EQ(drennik::Config::dy(), static_cast<unsigned>(c.want_h));
  }
  drennik::display_size(0, 0);
  restore();
}

TEST(Setmode, AFailedModeSaysWhyAndLeavesNoSurface) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(drennik::setmode(-5, 600, true));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "SDL_SetVideoMode error -5x600 1  Invalid width or height\n");
  EXPECT_EQ(drennik::screen, nullptr);
  restore();
  EXPECT_NE(drennik::screen, nullptr);
}

TEST(Light, ClearsToTheBlueOfTheOpenSpaceWithTwoLightsOn) {
  drennik::light();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const C3_tpl<int> open_space = testgl::pixel(400, 300);
  EXPECT_EQ(open_space.x, 26);
  EXPECT_EQ(open_space.y, 26);
  EXPECT_EQ(open_space.z, 255);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT2));

  // Both lights are directional (w 0): one from straight above, one blue from aside.
  GLfloat above[4], aside[4], ambient[4], blue[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, above);
  glGetLightfv(GL_LIGHT1, GL_POSITION, aside);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, blue);
  EXPECT_EQ(std::vector<GLfloat>(above, above + 4), (std::vector<GLfloat>{0, 5, 0, 0}));
  EXPECT_EQ(std::vector<GLfloat>(aside, aside + 4), (std::vector<GLfloat>{20, 5, 20, 0}));
  EXPECT_EQ(std::vector<GLfloat>(ambient, ambient + 4), (std::vector<GLfloat>{0.6f, 0.6f, 0.6f, 1}));
  EXPECT_EQ(std::vector<GLfloat>(blue, blue + 4), (std::vector<GLfloat>{0.4f, 0.4f, 1, 1}));
  GLint shade = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(shade, GL_SMOOTH);
}

// On this machine a text frame is far below the limit, so the answer is there at once and the
// queued quit stays unread; a slow screen would have taken it and said no.
TEST(Testspeed, ThisMachineIsFastEnough) {
  drain();
  SDL_Event quit = typed(SDL_QUIT);
  SDL_PushEvent(&quit);
  EXPECT_TRUE(drennik::testspeed());
  SDL_Event left;
  EXPECT_EQ(SDL_PollEvent(&left), 1);
  EXPECT_EQ(left.type, SDL_QUIT);
  drain();
}

// Start-up makes the lines of every text the game knows before play without showing any: the frames
// that show them first make none.
TEST(TextLines, AreMadeAtStartUpUnseen) {
  Font_ogl::genlist();
  ASSERT_EQ(Font_ogl::way(), FONT_LINES);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const unsigned long before = drennik::Textlines::made();
  drennik::make_text_lines();
  EXPECT_GE(drennik::Textlines::made(), before + 15);
  const textframe::Frame frame = textframe::grab(0, 0, testgl::width, testgl::height);
  EXPECT_EQ(textframe::count(frame, C3_tpl<int>(0, 0, 0)), testgl::width * testgl::height) << "nothing shown";
  GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
  const unsigned long made = drennik::Textlines::made(), written = drennik::Textlines::written();
  drennik::ortho2d(0, 0);
  drennik::Help::controls();
  drennik::Help::gameplay();
  drennik::Help::mouselock();
  drennik::Help::mouselock_off();
  drennik::Help::fin();
  drennik::Help::end();
  drennik::Help::gameover(drennik::LOSS_TIME);
  drennik::Help::gameover(drennik::LOSS_HEALTH);
  drennik::Help::paused();
  for (int level = 1; level <= 7; ++level) drennik::Leveltitle::draw(level);
  drennik::ortho2d_off();
  EXPECT_GE(drennik::Textlines::written(), written + 30);
  EXPECT_EQ(drennik::Textlines::made(), made);
}

TEST(SlowScreen, AnswersTheFirstKeyClickOrClose) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    bool go_on;
  };
  SDL_Event click = typed(SDL_MOUSEBUTTONDOWN);
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  SDL_Event motion = typed(SDL_MOUSEMOTION);
  SDL_Event release = typed(SDL_KEYUP);
  release.key.keysym.sym = SDLK_a;
  const Case cases[] = {
      {"Escape quits", {key_event(SDLK_ESCAPE)}, false},
      {"another key goes on", {key_event(SDLK_a)}, true},
      {"a click goes on", {click}, true},
      {"closing the window quits", {typed(SDL_QUIT)}, false},
      {"motion and key releases are dropped", {motion, release, key_event(SDLK_ESCAPE)}, false},
      {"the first answer counts", {key_event(SDLK_SPACE), key_event(SDLK_ESCAPE)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drain();
    for (SDL_Event event : c.events) SDL_PushEvent(&event);
    EXPECT_EQ(drennik::slow_screen(), c.go_on);
  }
  drain();
}

// With nothing queued the slow screen redraws and waits; an answer that comes later still ends it.
TEST(SlowScreen, KeepsWaitingUntilAnAnswerComes) {
  drain();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
  const Uint32 start = SDL_GetTicks();
  SDL_AddTimer(
      400,
      [](Uint32, void*) -> Uint32 {
        SDL_Event answer = key_event(SDLK_ESCAPE);
        SDL_PushEvent(&answer);
        return 0;
      },
      nullptr);
  EXPECT_FALSE(drennik::slow_screen());
  EXPECT_GE(SDL_GetTicks() - start, 400u);
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  drain();
}
