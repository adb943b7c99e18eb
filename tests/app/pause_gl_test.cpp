// pause_gl_test.cpp: the pause driven by real SDL events in the loop: what stops, what is shown,
// what still works, and what brings play back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "audio/audio.h"
#include "base/playclock.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/mouse_grab.h"
#include "support/events.h"
#include "support/gl_fixture.h"
#include "support/loop.h"

namespace {

using shelltest::Loop;
using shelltest::press;
using shelltest::typed;

SDL_Event active(Uint8 gain, Uint8 state) {
  SDL_Event event = typed(SDL_ACTIVEEVENT);
  event.active.gain = gain;
  event.active.state = state;
  return event;
}

void push(SDL_Event event) { SDL_PushEvent(&event); }

void click() {
  SDL_Event event = typed(SDL_MOUSEBUTTONDOWN);
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.x = 400;
  event.button.y = 300;
  push(event);
}

// White pixels of the paused text's place, top of the window, as F10 saved them.
int paused_text_pixels(const std::string& file) {
  SDL_Surface* shot = SDL_LoadBMP(file.c_str());
  if (!shot) return -1;
  int white = 0;
  for (int y = 18; y < 40; ++y)
    for (int x = 248; x < 440; ++x) {
      const auto* p =
          static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * shot->format->BytesPerPixel;
      Uint8 r, g, b;
      SDL_GetRGB(p[0] | p[1] << 8 | p[2] << 16, shot->format, &r, &g, &b);
      if (r == 250 && g == 250 && b == 250) ++white;
    }
  SDL_FreeSurface(shot);
  return white;
}

// What of the level a player could see change.
struct Seen {
  unsigned elapsed;
  // The countdown's own milliseconds: its bar's share stands at 100 for the first 900 ms anyway.
  std::uint32_t time_used;
  std::uint32_t health;
  int level;
  std::size_t particles;
  std::vector<std::uint32_t> ages;
  std::uint32_t help_ms;
  bool operator==(const Seen& o) const {
    return elapsed == o.elapsed && time_used == o.time_used && health == o.health && level == o.level &&
           particles == o.particles && ages == o.ages && help_ms == o.help_ms;
  }
};

class Paused : public Loop {
 protected:
  void SetUp() override {
    Loop::SetUp();
    // One solid eighth, so the detector has faces to drop its particles on.
    const char level[] = {1, 2, 3, 3, 3, 3, 3, 3, 3};
    std::ofstream(dir + "/level_easy1", std::ios::binary).write(level, sizeof level);
    loop =
        std::make_unique<drennik::Mainloop>(std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL));
    // Half a second of play: particles of several ages, a bump's worth of health gone.
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(pass());
      SDL_Delay(120);
    }
    loop->game()->action(drennik::ACTION_COLLISION);
    ASSERT_TRUE(pass());
    ASSERT_GT(loop->game()->get_particles().size(), 0u);
    drennik::lockmouse();
  }
  void TearDown() override {
    drennik::unlockmouse();
    Loop::TearDown();
  }

  Seen seen() const {
    const drennik::Game& game = *loop->game();
    Seen s{game.get_elapsed(),  game.get_time().get_elapsed(), game.get_energy().get_value(),
           game.get_level(),    game.get_particles().size(),   {},
           loop->help_ms_left()};
    for (const drennik::Particle& p : game.get_particles().list())
      s.ages.push_back(drennik::Playclock::now() - p.birth);
    return s;
  }
};

struct Cause {
  const char* name;
  SDL_Event event;
};

const Cause causes[] = {
    {"the window lost the keyboard", active(0, SDL_APPINPUTFOCUS)},
    {"the window was iconified", active(0, SDL_APPACTIVE)},
    {"both at once", active(0, SDL_APPACTIVE | SDL_APPINPUTFOCUS)},
    {"the Pause key", shelltest::key_event(SDLK_PAUSE)},
};

TEST_F(Paused, NothingOfTheLevelMovesWhilePaused) {
  for (const Cause& cause : causes) {
    SCOPED_TRACE(cause.name);
    drennik::lockmouse();
    ASSERT_FALSE(loop->paused());
    push(cause.event);
    ASSERT_TRUE(pass());
    ASSERT_TRUE(loop->paused());
    EXPECT_FALSE(drennik::ismouselocked()) << "the mouse is free while paused";
    const Seen before = seen();
    drennik::Audio::schedule_play(100, drennik::SAMPLE_PASSED, drennik::CHANNEL_RESERVED, 0);
    const std::size_t waiting = drennik::Audio::waiting();
    // Held keys, mouse motion and the game's keys do nothing either.
    SDL_Event motion = typed(SDL_MOUSEMOTION);
    motion.motion.xrel = 300;
    for (int i = 0; i < 4; ++i) {
      push(motion);
      for (SDLKey key : {SDLK_l, SDLK_p, SDLK_n, SDLK_w}) press(key);
      ASSERT_TRUE(pass());
      SDL_Delay(60);
    }
    EXPECT_EQ(seen(), before);
    EXPECT_EQ(drennik::Audio::waiting(), waiting) << "the jingle waits";
    EXPECT_GT(paused_text_pixels(picture()), 100) << "game paused is shown";

    // The Pause key goes on; so does a click once the window has the keyboard again.
    if (cause.event.type == SDL_KEYDOWN) {
      press(SDLK_PAUSE);
    } else {
      push(active(1, SDL_APPINPUTFOCUS | SDL_APPACTIVE));
      click();
    }
    ASSERT_TRUE(pass());
    EXPECT_FALSE(loop->paused());
    EXPECT_TRUE(drennik::ismouselocked()) << "the grab comes back";
    EXPECT_EQ(loop->game()->get_level(), 1);
    SDL_Delay(150);
    ASSERT_TRUE(pass());
    EXPECT_GT(loop->game()->get_elapsed(), before.elapsed);
    EXPECT_EQ(drennik::Audio::waiting(), waiting - 1) << "the jingle played once play went on";
    EXPECT_EQ(paused_text_pixels(picture()), 0);
  }
}

// Middle of the white columns in the pause text's rows (20 to 48 from the top), as F10 saved them; -1
// for none.
float paused_text_middle(const std::string& file) {
  SDL_Surface* shot = SDL_LoadBMP(file.c_str());
  if (!shot) return -1;
  int left = shot->w, right = -1;
  for (int y = 18; y < 50; ++y)
    for (int x = 0; x < shot->w; ++x) {
      const auto* p =
          static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * shot->format->BytesPerPixel;
      Uint8 r, g, b;
      SDL_GetRGB(p[0] | p[1] << 8 | p[2] << 16, shot->format, &r, &g, &b);
      if (r == 250 && g == 250 && b == 250) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  SDL_FreeSurface(shot);
  return right < 0 ? -1 : (left + right + 1) / 2.0f;
}

// "game paused" stands in the middle of the window, whatever its width, as the title does.
TEST_F(Paused, ThePauseTextIsCentredAtEverySize) {
  const int widths[] = {640, 800, 1000, 1280};
  for (int width : widths) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(drennik::setmode(width, 600, false));
    if (!loop->paused()) press(SDLK_PAUSE);
    ASSERT_TRUE(pass());
    ASSERT_TRUE(loop->paused());
    EXPECT_NEAR(paused_text_middle(picture()), width / 2.0f, 1.0f);
  }
  ASSERT_TRUE(drennik::setmode(testgl::width, testgl::height, false));
}

SDL_Event moved(Sint16 xrel) {
  SDL_Event event = typed(SDL_MOUSEMOTION);
  event.motion.x = static_cast<Uint16>(400 + xrel);
  event.motion.y = 300;
  event.motion.xrel = xrel;
  return event;
}

// The first motion SDL reports after it moved the pointer itself is the pointer's jump back to the
// window's middle, not the player's hand: it turns nothing, and the motion after it turns as always.
// The jump is queued right behind what made it: events SDL adds of its own while it takes the mouse
// (the compatibility layer over SDL 2 adds some within the same pass) come after it.
TEST_F(Paused, TheFirstMotionAfterTheMouseIsTakenTurnsNothing) {
  struct Case {
    const char* what;
    std::function<void()> before;
    int jump;     // the first motion's xrel
    float turns;  // degrees of yaw from both motions, 20 for 100 pixels
  };
  const Case cases[] = {
      {"nothing happened: both turn", [this] {}, -339, -65.8f},
      {"a click grabbed the mouse",
       [this] {
         drennik::unlockmouse();
         click();
       },
       -339, 2},
      {"the Pause key, twice",
       [this] {
         press(SDLK_PAUSE);
         press(SDLK_PAUSE);
       },
       -339, 2},
      {"a click ended a pause",
       [this] {
         press(SDLK_PAUSE);
         ASSERT_TRUE(pass());
         click();
       },
       200, 2},
      {"the window was resized",
       [this] {
         ASSERT_TRUE(drennik::setmode(640, 480, false));
         // What SDL queued while it set the mode stands for the jump below.
         shelltest::drain();
       },
       -339, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drennik::lockmouse();
    push(moved(0));  // the grab's own jump, whatever it was
    ASSERT_TRUE(pass());
    shelltest::drain();
    const float yaw = loop->game()->get_player()->get_rot().y;
    c.before();
    push(moved(static_cast<Sint16>(c.jump)));
    push(moved(10));
    ASSERT_TRUE(pass());
    ASSERT_FALSE(loop->paused());
    ASSERT_TRUE(drennik::ismouselocked());
    const float turned = std::remainder(loop->game()->get_player()->get_rot().y - yaw, 360.0f);
    EXPECT_NEAR(turned, c.turns, 1e-3f);
  }
  ASSERT_TRUE(drennik::setmode(testgl::width, testgl::height, false));
}

// A window that lost the keyboard stays paused through clicks and the Pause key until it has it back.
TEST_F(Paused, GoingOnNeedsTheFocus) {
  push(active(0, SDL_APPINPUTFOCUS));
  ASSERT_TRUE(pass());
  click();
  press(SDLK_PAUSE);
  ASSERT_TRUE(pass());
  EXPECT_TRUE(loop->paused());
  push(active(1, SDL_APPINPUTFOCUS));
  ASSERT_TRUE(pass());
  EXPECT_TRUE(loop->paused()) << "the focus alone does not end the pause";
  push(active(1, SDL_APPMOUSEFOCUS));
  push(active(0, SDL_APPMOUSEFOCUS));
  ASSERT_TRUE(pass());
  EXPECT_TRUE(loop->paused());
  click();
  ASSERT_TRUE(pass());
  EXPECT_FALSE(loop->paused());
}

TEST_F(Paused, ThePointerLeavingTheWindowIsNoPause) {
  push(active(0, SDL_APPMOUSEFOCUS));
  ASSERT_TRUE(pass());
  EXPECT_FALSE(loop->paused());
  EXPECT_TRUE(drennik::ismouselocked());
}

TEST_F(Paused, EscapeStillQuits) {
  push(active(0, SDL_APPINPUTFOCUS));
  ASSERT_TRUE(pass());
  press(SDLK_ESCAPE);
  EXPECT_FALSE(pass());
}

// The click that ends a pause is not also the click that leaves an end screen.
TEST_F(Paused, TheClickThatGoesOnIsUsedUp) {
  loop->game()->get_player()->set_pos({-1, 40, 40});
  ASSERT_TRUE(pass());
  ASSERT_EQ(loop->game()->get_state(), drennik::STATE_CLEARED);
  SDL_Delay(Tweak::fin_i() + 50);
  ASSERT_TRUE(pass());
  press(SDLK_PAUSE);
  ASSERT_TRUE(pass());
  click();
  ASSERT_TRUE(pass());
  EXPECT_FALSE(loop->paused());
  EXPECT_EQ(loop->game()->get_level(), 1);
  click();
  ASSERT_TRUE(pass());
  EXPECT_EQ(loop->game()->get_level(), 2);
}

}  // namespace
