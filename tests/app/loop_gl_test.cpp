// loop_gl_test.cpp: the frame loop driven by real SDL events: global keys, help, pictures, levels,
// quitting.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/main_loop.h"
#include "audio/audio.h"
#include "base/config.h"
#include "base/playclock.h"
#include "base/random.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/mouse_grab.h"
#include "present/font_ogl.h"
#include "present/level_title.h"
#include "present/particles.h"
#include "present/screenshot.h"
#include "present/text_lines.h"
#include "support/events.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"
#include "support/loop.h"
#include "support/text_frame.h"
#include "world/cube.h"
#include "world/map.h"

namespace {

using shelltest::drain;
using shelltest::key_event;
using shelltest::press;

using drennik::Game;
using drennik::Mainloop;

// White text pixels (the colour of the help and the titles) of a picture, in the box from (x0, y0) up
// to but not including (x1, y1), rows from the top.
int white_pixels(const std::string& file, int x0, int y0, int x1, int y1) {
  SDL_Surface* picture = SDL_LoadBMP(file.c_str());
  if (!picture) return -1;
  int white = 0;
  SDL_LockSurface(picture);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch +
                      x * picture->format->BytesPerPixel;
      Uint32 value = 0;
      for (int b = 0; b < picture->format->BytesPerPixel; ++b) value |= static_cast<Uint32>(p[b]) << (8 * b);
      Uint8 r, g, b;
      SDL_GetRGB(value, picture->format, &r, &g, &b);
      if (r == 250 && g == 250 && b == 250) ++white;
    }
  SDL_UnlockSurface(picture);
  SDL_FreeSurface(picture);
  return white;
}

// White text pixels in the help's left block near the bottom of a picture.
int help_pixels(const std::string& file) {
  return white_pixels(file, 10, testgl::height - 120, 300, testgl::height - 10);
}

// White pixels in the line below the level-cleared texts, where its time is written.
int time_pixels(const std::string& file) {
  return white_pixels(file, 0, testgl::height / 2 - 38, testgl::width, testgl::height / 2 - 22);
}

// White pixels in the band at the top where the level's title is written.
int title_pixels(const std::string& file) { return white_pixels(file, 0, 50, testgl::width, 110); }

using shelltest::Loop;

// The help is up from the start for the time 1 000 frames take at 60 a second, on the clock of play,
// whatever the frame rate: a fast machine does not cut it short, a slow one does not keep it for minutes.
TEST_F(Loop, HelpIsUpForItsTimeWhateverTheFrameRate) {
  const Uint32 help_ms = Tweak::helptime_i() * 1000 / 60;
  // Frames of the given length, all of them inside the help's time.
  struct Case {
    const char* name;
    Uint32 frame_ms;
    int frames;
  };
  const Case cases[] = {{"1 000 frames a second, more than 1 000 frames", 1, 1050},
                        {"8 frames a second", 125, 132}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Uint32 start = 50000;
    drennik::Playclock::drive(start);
    drennik::Playclock::frame();
    loop = std::make_unique<Mainloop>(std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL));
    EXPECT_GT(help_pixels(picture()), 500) << "the first frame";
    for (int i = 1; i <= c.frames; ++i) {
      drennik::Playclock::drive(start + i * c.frame_ms);
      ASSERT_TRUE(pass());
    }
    EXPECT_GT(help_pixels(picture()), 500) << "after those frames";
    drennik::Playclock::drive(start + help_ms - 1);
    EXPECT_GT(help_pixels(picture()), 500) << "the last frame before its time is up";
    drennik::Playclock::drive(start + help_ms);
    EXPECT_EQ(help_pixels(picture()), 0) << "the first frame after it";
    EXPECT_EQ(loop->help_ms_left(), 0u);
  }
}

// Keys as a player presses them, one pass after each, and what the help does.
TEST_F(Loop, HelpKeysAndUnusedKeys) {
  struct Case {
    const char* name;
    std::vector<SDLKey> keys;
    bool help_shown;
    unsigned unhandled_after;
  };
  const Case cases[] = {
      {"h hides it in the same frame", {SDLK_h}, false, 0},
      {"h again shows it from the next frame", {SDLK_h, SDLK_h}, true, 0},
      {"F1 is the same key", {SDLK_F1, SDLK_F1}, true, 0},
      {"F1 hides it as well", {SDLK_F1}, false, 0},
      {"five unused keys are not enough", {SDLK_h, SDLK_k, SDLK_j, SDLK_k, SDLK_u, SDLK_k}, false, 5},
      {"the sixth calls it up", {SDLK_h, SDLK_k, SDLK_j, SDLK_k, SDLK_u, SDLK_k, SDLK_g}, true, 0},
      {"the game's keys are not unused",
       {SDLK_h, SDLK_a, SDLK_d, SDLK_s, SDLK_w, SDLK_UP, SDLK_DOWN},
       false,
       0},
      {"nor the arrows aside",
       {SDLK_h, SDLK_LEFT, SDLK_RIGHT, SDLK_LEFT, SDLK_RIGHT, SDLK_LEFT, SDLK_RIGHT},
       false,
       0},
      {"nor the global keys", {SDLK_h, SDLK_r, SDLK_r, SDLK_v, SDLK_v, SDLK_F11, SDLK_F11}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loop = std::make_unique<Mainloop>(std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL));
    for (SDLKey symbol : c.keys) {
      press(symbol);
      ASSERT_TRUE(pass());
    }
    EXPECT_EQ(loop->help_ms_left() != 0, c.help_shown);
    EXPECT_EQ(loop->unhandled_keys(), c.unhandled_after);
    const std::string shown = picture();
    EXPECT_EQ(help_pixels(shown) > 500, c.help_shown);
    EXPECT_EQ(help_pixels(shown) == 0, !c.help_shown);
  }
}

TEST_F(Loop, GlobalKeysFlipTheirSettings) {
  const int reverse = drennik::Config::mouse_reverse();
  const bool sound = drennik::Audio::is_on();
  const bool locked = drennik::ismouselocked();
  for (SDLKey symbol : {SDLK_r, SDLK_v, SDLK_m}) press(symbol);
  ASSERT_TRUE(pass());
  EXPECT_EQ(drennik::Config::mouse_reverse(), -reverse);
  EXPECT_NE(drennik::Audio::is_on(), sound);
  EXPECT_NE(drennik::ismouselocked(), locked);
  for (SDLKey symbol : {SDLK_r, SDLK_v, SDLK_m}) press(symbol);
  ASSERT_TRUE(pass());
  EXPECT_EQ(drennik::Config::mouse_reverse(), reverse);
  EXPECT_EQ(drennik::Audio::is_on(), sound);
  EXPECT_EQ(drennik::ismouselocked(), locked);
}

// 'r' and 'v' are written to the settings file as they are pressed; a run played back writes nothing.
TEST_F(Loop, RAndVAreKeptUnlessTheRunIsPlayedBack) {
  auto bytes = [this]() { return playerfiles::bytes_of(dir + "/config/drennik/settings"); };
  const std::string header =
      "# drennik settings: on or off; sensitivity in degrees per 100 pixels of mouse motion\n";
  drennik::Config::set_mouse_reverse(false);
  drennik::Audio::on();
  press(SDLK_r);
  ASSERT_TRUE(pass());
  EXPECT_EQ(bytes(), header + "invert_mouse = on\nsound = on\nsensitivity = 20\n");
  press(SDLK_v);
  ASSERT_TRUE(pass());
  EXPECT_EQ(bytes(), header + "invert_mouse = on\nsound = off\nsensitivity = 20\n");

  drennik::Config::set_writes_files(false);
  for (SDLKey symbol : {SDLK_r, SDLK_v}) press(symbol);
  ASSERT_TRUE(pass());
  drennik::Config::set_writes_files(true);
  EXPECT_EQ(drennik::Config::mouse_reverse(), 1);
  EXPECT_TRUE(drennik::Audio::is_on());
  EXPECT_EQ(bytes(), header + "invert_mouse = on\nsound = off\nsensitivity = 20\n");
}

// The picture is the frame the swap shows: the open space and the two full gauges at their places.
TEST_F(Loop, F10SavesTheFrameBeingShown) {
  press(SDLK_h);
  const std::string file = picture();
  ASSERT_FALSE(file.empty());
  SDL_Surface* shot = SDL_LoadBMP(file.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 800);
  EXPECT_EQ(shot->h, 600);
  auto at = [shot](int x, int y) {
    const auto* p =
        static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * shot->format->BytesPerPixel;
    Uint8 r, g, b;
    SDL_GetRGB(p[0] | p[1] << 8 | p[2] << 16, shot->format, &r, &g, &b);
    return std::vector<int>{r, g, b};
  };
  EXPECT_EQ(at(400, 590), (std::vector<int>{26, 26, 255})) << "open space";
  EXPECT_EQ(at(12, 12), (std::vector<int>{250, 0, 0})) << "time gauge";
  EXPECT_EQ(at(12, 32), (std::vector<int>{0, 250, 0})) << "health gauge";
  EXPECT_EQ(at(12, 22), (std::vector<int>{26, 26, 255})) << "between the gauges";
  SDL_FreeSurface(shot);
}

// F11 saves every frame from number 1; stopping and starting again numbers from 1 once more.
TEST_F(Loop, CaptureNumbersFramesFromOneEachTime) {
  press(SDLK_F11);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pass());
  EXPECT_EQ(loop->capture_frame(), 3u);
  press(SDLK_F11);
  ASSERT_TRUE(pass());
  EXPECT_EQ(loop->capture_frame(), 0u);
  EXPECT_EQ(pictures(), (std::vector<std::string>{"drennik_screenshot_1.bmp", "drennik_screenshot_2.bmp",
                                                  "drennik_screenshot_3.bmp"}));
  for (const std::string& old : pictures()) std::remove(old.c_str());
  press(SDLK_F11);
  ASSERT_TRUE(pass());
  EXPECT_EQ(pictures(), (std::vector<std::string>{"drennik_screenshot_1.bmp"}));
}

// A capture replaces no file: where frames of an earlier one (or anything else) hold the next
// numbers, it goes on past them.
TEST_F(Loop, ACaptureGoesOnPastTheFramesThatAreThere) {
  press(SDLK_F11);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(pass());
  press(SDLK_F11);
  ASSERT_TRUE(pass());
  { std::ofstream("drennik_screenshot_4.bmp") << "mine"; }
  press(SDLK_F11);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pass());
  EXPECT_EQ(loop->capture_frame(), 6u);
  EXPECT_EQ(pictures(), (std::vector<std::string>{"drennik_screenshot_1.bmp", "drennik_screenshot_2.bmp",
                                                  "drennik_screenshot_3.bmp", "drennik_screenshot_4.bmp",
                                                  "drennik_screenshot_5.bmp", "drennik_screenshot_6.bmp"}));
  std::ifstream mine("drennik_screenshot_4.bmp");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), std::istreambuf_iterator<char>()), "mine");
}

// After a failed mode change there is no surface: the keys that need one do nothing, and the loop goes on.
TEST_F(Loop, WithoutAWindowFullScreenPicturesAndCaptureWait) {
  testing::internal::CaptureStderr();
  SDL_Event resize{};
  resize.type = SDL_VIDEORESIZE;
  resize.resize.w = -5;
  resize.resize.h = 400;
  SDL_PushEvent(&resize);
  ASSERT_TRUE(pass());
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("SDL_SetVideoMode error -5x400 0  ", 0), 0u);
  ASSERT_EQ(drennik::screen, nullptr);
  for (SDLKey symbol : {SDLK_f, SDLK_F10, SDLK_F11}) press(symbol);
  ASSERT_TRUE(pass());
  ASSERT_TRUE(pass());
  EXPECT_TRUE(pictures().empty());
  EXPECT_EQ(loop->capture_frame(), 0u);

  resize.resize.w = 640;
  resize.resize.h = 480;
  SDL_PushEvent(&resize);
  ASSERT_TRUE(pass());
  ASSERT_NE(drennik::screen, nullptr);
  EXPECT_EQ(pictures(), (std::vector<std::string>{"drennik_screenshot_1.bmp"})) << "the capture goes on";
}

TEST_F(Loop, AResizeOpensAWindowOfTheNewSize) {
  ASSERT_TRUE(drennik::setmode(800, 600, true));
  SDL_Event resize{};
  resize.type = SDL_VIDEORESIZE;
  resize.resize.w = 640;
  resize.resize.h = 480;
  SDL_PushEvent(&resize);
  ASSERT_TRUE(pass());
  ASSERT_NE(drennik::screen, nullptr);
  EXPECT_EQ(drennik::screen->w, 640);
  EXPECT_EQ(drennik::screen->h, 480);
  EXPECT_EQ(drennik::screen->flags & SDL_FULLSCREEN, 0u);
  EXPECT_EQ(drennik::Config::dx(), 640u);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 640);
  EXPECT_EQ(viewport[3], 480);
}

TEST_F(Loop, ClosingTheWindowEndsTheLoopWithTheGameLeftAlone) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(pass());
  EXPECT_NE(loop->game(), nullptr);
}

TEST_F(Loop, EscapeInPlayEndsTheLoop) {
  press(SDLK_ESCAPE);
  EXPECT_FALSE(pass());
}

// The first tick hands over all the time since SDL started, start-up included.
TEST_F(Loop, FirstTickCountsFromTheStartOfSdl) {
  const Uint32 before = SDL_GetTicks();
  ASSERT_TRUE(pass());
  const Uint32 after = SDL_GetTicks();
  EXPECT_GE(loop->game()->get_elapsed(), before);
  EXPECT_LE(loop->game()->get_elapsed(), after);
}

// l clears the level in the game; the loop builds the next one from it and n starts over at once.
TEST_F(Loop, NextLevelAndNewGame) {
  ASSERT_EQ(loop->game()->get_level(), 1);
  press(SDLK_l);
  ASSERT_TRUE(pass());
  ASSERT_NE(loop->game(), nullptr);
  EXPECT_EQ(loop->game()->get_level(), 2);
  EXPECT_TRUE(loop->game()->inprogress());
  EXPECT_EQ(loop->game()->get_elapsed(), 0u) << "the new level is first ticked in the next frame";
  press(SDLK_l);
  ASSERT_TRUE(pass());
  EXPECT_EQ(loop->game()->get_level(), 3);

  SDL_Event n = key_event(SDLK_n);
  ASSERT_TRUE(loop->handle(n));
  EXPECT_EQ(loop->game()->get_level(), 1);
  EXPECT_EQ(loop->game()->get_elapsed(), 0u);
}

// A lost level, once acknowledged, is dropped: one cleared frame with no game, then the same level
// again from its start; under the rules as first built, level 1.
TEST_F(Loop, ALostLevelStartsOverAfterOneEmptyFrame) {
  struct Case {
    bool classic;
    int level_after;
  };
  for (const Case c : {Case{false, 2}, Case{true, 1}}) {
    drennik::Config::set_classic_rules(c.classic);
    loop = std::make_unique<Mainloop>(std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL));
    press(SDLK_l);
    ASSERT_TRUE(pass());
    ASSERT_EQ(loop->game()->get_level(), 2);
    loop->game()->tick(gametest::unmoved_time_out_ms() + 1);
    ASSERT_EQ(loop->game()->get_state(), drennik::STATE_LOST);
    loop->game()->tick(Tweak::fin_i() + 1);
    press(SDLK_SPACE);
    ASSERT_TRUE(pass());
    EXPECT_EQ(loop->game(), nullptr);
    ASSERT_TRUE(pass());
    ASSERT_NE(loop->game(), nullptr);
    EXPECT_EQ(loop->game()->get_level(), c.level_after) << (c.classic ? "classic" : "new rules");
    EXPECT_EQ(loop->game()->get_state(), drennik::STATE_PLAYING);
    EXPECT_EQ(loop->game()->get_elapsed(), 0u) << "the frame that made it did not tick it";
    EXPECT_EQ(loop->game()->get_time().percent(), 100);
    EXPECT_EQ(loop->game()->get_energy().percent(), 100);
  }
  drennik::Config::set_classic_rules(false);
}

// Every level shows its number and name for its first 3 s of play, while it is being played only.
TEST_F(Loop, EachLevelShowsItsTitleForItsFirstThreeSeconds) {
  using drennik::Leveltitle;
  using drennik::Playclock;
  auto title_cells = [](int level) {
    return textframe::lit_cells(Leveltitle::text(level)) * 4 + textframe::lit_cells(Leveltitle::note(level));
  };
  // The first tick brings all the time since the clock started, start-up included: the 3 s count
  // from the first frame.
  Playclock::drive(2500);
  EXPECT_EQ(title_pixels(picture()), title_cells(1)) << "level 1 at once";
  EXPECT_EQ(loop->game()->get_elapsed(), 2500u);
  Playclock::drive(5499);
  EXPECT_EQ(title_pixels(picture()), title_cells(1)) << "level 1 until its 3 s are up";
  Playclock::drive(5500);
  EXPECT_EQ(title_pixels(picture()), 0) << "level 1 after 3 s";

  // Every later level, the sandbox too, from the frame that makes it on.
  Uint32 now = 5500;
  for (int level = 2; level <= 8; ++level) {
    SCOPED_TRACE(level);
    press(SDLK_l);
    ASSERT_TRUE(pass());
    ASSERT_EQ(loop->game()->get_level(), level);
    EXPECT_EQ(title_pixels(picture()), title_cells(level));
    Playclock::drive(now += 2999);
    EXPECT_EQ(title_pixels(picture()), title_cells(level));
    Playclock::drive(now += 1);
    EXPECT_EQ(title_pixels(picture()), 0);
  }

  // A level cleared within its 3 s leaves the screen to the end messages.
  press(SDLK_n);
  Playclock::drive(now += 10);
  EXPECT_EQ(title_pixels(picture()), title_cells(1));
  loop->game()->get_player()->set_pos(C3_tpl<float>(-1, 40, 40));
  Playclock::drive(now += 10);
  ASSERT_TRUE(pass());
  ASSERT_EQ(loop->game()->get_state(), drennik::STATE_CLEARED);
  EXPECT_EQ(title_pixels(picture()), 0);
}

// A cleared level tells its time from its first frame and the best so far; the times file keeps the
// best. Two runs of the loop are two runs of the game.
TEST_F(Loop, AClearedLevelShowsItsTimeAndTheFileKeepsTheBest) {
  using drennik::Playclock;
  auto bytes = [this]() { return playerfiles::bytes_of(dir + "/data/drennik/times"); };
  const std::string header = "# drennik best times: seconds of play to clear each level\n";
  auto out_of_the_cube = [this]() { loop->game()->get_player()->set_pos(C3_tpl<float>(-1, 40, 40)); };

  struct Run {
    Uint32 first_frame, cleared;  // on the clock of play
    std::string said, kept;
  };
  const Run runs[] = {
      {1000, 3500, "Time 2.50 s: new best", header + "level_easy1 = 2.5\n"},
      {1000, 4000, "Time 3.00 s, best so far 2.50 s", header + "level_easy1 = 2.5\n"},
      {7000, 9123, "Time 2.12 s: new best (was 2.50 s)", header + "level_easy1 = 2.123\n"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.said);
    Playclock::drive(run.first_frame);
    loop = std::make_unique<Mainloop>(std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL));
    ASSERT_TRUE(pass());
    Playclock::drive(run.cleared);
    out_of_the_cube();
    ASSERT_TRUE(pass());
    ASSERT_EQ(loop->game()->get_state(), drennik::STATE_CLEARED);
    EXPECT_EQ(bytes(), run.kept) << "kept at once";
    Playclock::drive(run.cleared + 499);
    EXPECT_EQ(time_pixels(picture()), 0) << "nothing before the level-cleared texts";
    Playclock::drive(run.cleared + 500);
    EXPECT_EQ(time_pixels(picture()), textframe::lit_cells(run.said));
  }

  // Skipped, lost or in the sandbox: no time is said or kept.
  press(SDLK_SPACE);
  ASSERT_TRUE(pass());
  ASSERT_EQ(loop->game()->get_level(), 2);
  press(SDLK_l);
  ASSERT_TRUE(pass());
  loop->game()->tick(gametest::unmoved_time_out_ms() + 1000);
  ASSERT_EQ(loop->game()->get_state(), drennik::STATE_LOST);
  EXPECT_EQ(time_pixels(picture()), 0) << "lost";
  while (loop->game()->get_level() < 7) {
    press(SDLK_l);
    ASSERT_TRUE(pass());
  }
  out_of_the_cube();
  Playclock::drive(20000);
  ASSERT_TRUE(pass());
  ASSERT_EQ(loop->game()->get_state(), drennik::STATE_CLEARED);
  Playclock::drive(21000);
  EXPECT_EQ(time_pixels(picture()), 0) << "the sandbox";
  EXPECT_EQ(bytes(), header + "level_easy1 = 2.123\n");
}

// Pixels of two pictures of the same size that differ; -1 when either cannot be read or the sizes differ.
int differing_pixels(const std::string& a, const std::string& b) {
  SDL_Surface* first = SDL_LoadBMP(a.c_str());
  SDL_Surface* second = SDL_LoadBMP(b.c_str());
  int differ = -1;
  if (first && second && first->w == second->w && first->h == second->h &&
      first->format->BytesPerPixel == second->format->BytesPerPixel) {
    differ = 0;
    const int bytes = first->format->BytesPerPixel;
    SDL_LockSurface(first);
    SDL_LockSurface(second);
    for (int y = 0; y < first->h; ++y) {
      const auto* p = static_cast<const Uint8*>(first->pixels) + y * first->pitch;
      const auto* q = static_cast<const Uint8*>(second->pixels) + y * second->pitch;
      for (int x = 0; x < first->w; ++x) differ += std::memcmp(p + x * bytes, q + x * bytes, bytes) != 0;
    }
    SDL_UnlockSurface(second);
    SDL_UnlockSurface(first);
  }
  if (first) SDL_FreeSurface(first);
  if (second) SDL_FreeSurface(second);
  return differ;
}

// Text drawn as lines from their own textures, and from the glyph texture, lights exactly the pixels
// the glyph lists light, over whole frames of the loop: the help with the first title and the mouse
// hint, a cleared level with its time, a lost one, the finished game, the pause line. The same run is
// played once each way; on an end screen the first key after its delay moves on, so each run takes one
// picture of each.
TEST_F(Loop, TextAsLinesAndFromTheGlyphTextureIsTheGlyphListsPixelForPixel) {
  using drennik::Playclock;
  ASSERT_EQ(Font_ogl::way(), FONT_LINES)
      << "no glyph texture on this driver: there would be nothing to compare";
  struct Step {
    const char* what;
    int fewest_white;  // text pixels the frame must hold for the comparison to mean something
  };
  const Step steps[] = {{"help, title and mouse hint", 2000},
                        {"level cleared and its time", 300},
                        {"game over", 150},
                        {"the game finished", 250},
                        {"game paused", 2500}};
  auto keep = [this](const std::string& name) {
    std::rename(picture().c_str(), name.c_str());
    return name;
  };
  // Out of the cube at one time, the end screen's picture at a later one, when its delay is over.
  auto cleared = [&](Uint32 out, Uint32 shown, const std::string& name) {
    loop->game()->get_player()->set_pos(C3_tpl<float>(-1, 40, 40));
    Playclock::drive(out);
    EXPECT_TRUE(pass());
    EXPECT_EQ(loop->game()->get_state(), drennik::STATE_CLEARED);
    Playclock::drive(shown);
    return keep(name);
  };
  // A new loop on the game; it counts the help's time from the clock's value when it is made.
  auto start_at = [this](Uint32 clock, std::unique_ptr<Game> game) {
    Playclock::drive(clock);
    Playclock::frame();
    loop = std::make_unique<Mainloop>(std::move(game));
    EXPECT_TRUE(pass());
  };
  auto run = [&](E_FontWay font_way) {
    Font_ogl::use(font_way);
    const std::string way = "way" + std::to_string(font_way) + "_";
    std::remove((dir + "/data/drennik/times").c_str());
    std::vector<std::string> taken;
    // The particles the detector drops and their lifetimes come from the random numbers.
    drennik::Random::sseed(23);
    Playclock::reset();
    start_at(1000, std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL));
    taken.push_back(keep(way + "start.keep"));

    taken.push_back(cleared(2000, 9000, way + "cleared.keep"));

    press(SDLK_SPACE);
    EXPECT_TRUE(pass());
    loop->game()->tick(gametest::unmoved_time_out_ms() + 1000);
    EXPECT_EQ(loop->game()->get_state(), drennik::STATE_LOST);
    Playclock::drive(20000);
    taken.push_back(keep(way + "lost.keep"));

    auto last = std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL);
    while (last->get_level() < 6) last = std::make_unique<Game>(last.get(), drennik::DIFFI_NORMAL);
    start_at(25000, std::move(last));
    taken.push_back(cleared(30000, 40000, way + "finished.keep"));

    start_at(50000, std::make_unique<Game>(nullptr, drennik::DIFFI_NORMAL));
    press(SDLK_PAUSE);
    taken.push_back(keep(way + "paused.keep"));
    Font_ogl::use(FONT_LINES);
    return taken;
  };
  const unsigned long lines = drennik::Textlines::written();
  const std::vector<std::string> as_lines = run(FONT_LINES);
  EXPECT_GE(drennik::Textlines::written(), lines + 20) << "the run's texts drawn as lines";
  const std::vector<std::string> textured = run(FONT_GLYPHS);
  const std::vector<std::string> listed = run(FONT_LISTS);
  ASSERT_EQ(as_lines.size(), std::size(steps));
  ASSERT_EQ(textured.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_GE(white_pixels(as_lines[i], 0, 0, testgl::width, testgl::height), steps[i].fewest_white)
        << steps[i].what;
    EXPECT_EQ(differing_pixels(as_lines[i], listed[i]), 0) << steps[i].what;
    EXPECT_EQ(differing_pixels(textured[i], listed[i]), 0) << steps[i].what;
  }
}
}  // namespace
