// input_gl_test.cpp: keys, clicks and mouse motion on a real level, and the held movement keys.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "base/config.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/mouse_grab.h"
#include "support/game_level.h"
#include "support/gl_fixture.h"

namespace drennik {
namespace {

using gametest::game_at;

// SDL_Event is a union whose members all begin with the type, so e.type and e.key.type name the
// same byte. The empty braces zero the other fields, modifiers included.
SDL_Event key(SDLKey sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  return e;
}

// Built from the press, so that both events carry the same key and differ in type and state alone.
SDL_Event key_up(SDLKey sym) {
  SDL_Event e = key(sym);
  e.type = e.key.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  return e;
}

// The tests vary the relative motion, which is what turns the probe; the absolute position stays
// at 400, 300. SDL keeps the relative fields in 16 signed bits, hence the casts.
SDL_Event motion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = 400;
  e.motion.y = 300;
  e.motion.xrel = static_cast<Sint16>(dx);
  e.motion.yrel = static_cast<Sint16>(dy);
  return e;
}

SDL_Event click() {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;  // which button does not matter
  e.button.state = SDL_PRESSED;
  e.button.x = 10;
  e.button.y = 20;
  return e;
}

// An event with nothing but its type set, for kinds the game should hand back unconsumed.
SDL_Event other(Uint8 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Where the level stands when the event arrives.
enum Stage { PLAYING, CLEARED_EARLY, CLEARED_LATE, LOST_EARLY, LOST_LATE };

// Brings a newly made game to the given stage by real play rather than by setting its state. It
// returns void because ASSERT_EQ needs that, and a failed assertion leaves this helper, not the
// test that called it.
void prepare(Game& game, Stage setup) {
  switch (setup) {
    case PLAYING:
      break;
    case CLEARED_EARLY:
    case CLEARED_LATE:
      // z = -1 is outside the level's cube of 0 to 80; the tick after it is what notices and
      // clears the level.
      game.get_player()->set_pos(C3_tpl<float>(40, 40, -1));
      game.tick(16);
      ASSERT_EQ(game.get_state(), STATE_CLEARED);
      // The end delay is 500 ms, counted from the moment the level ended, so the 16 ms tick above
      // does not shorten it. Without this tick the game stays in the delay.
      if (setup == CLEARED_LATE) game.tick(500);
      break;
    case LOST_EARLY:
    case LOST_LATE:
      // One tick long enough to use up all the time of a probe that does not move.
      game.tick(gametest::unmoved_time_out_ms());
      ASSERT_EQ(game.get_state(), STATE_LOST);
      if (setup == LOST_LATE) game.tick(500);
      break;
  }
}

// Indexed by the value of the enum, so the names must keep the order of Stage, and a new stage
// needs its name in the same place.
const char* stage_name(Stage s) {
  const char* names[] = {"playing", "cleared, in the delay", "cleared", "lost, in the delay", "lost"};
  return names[s];
}

TEST(GameInput, EventsByStateTable) {
  struct Case {
    int level;
    Stage setup;
    const char* name;
    SDL_Event event;
    bool consumed;
    int state;
  };
  // A false "consumed" means the event is left for the caller. The end delay changes what a key
  // means: Escape quits while it runs, but afterwards counts as any other key, advancing a cleared
  // level and restarting a lost one. Level 6 is the last in order, so clearing it leads to
  // STATE_QUIT, while "l" still advances from it. Motion is consumed at each stage tried here and
  // changes no state.
  const Case cases[] = {
      // Play: the key table.
      {1, PLAYING, "Escape", key(SDLK_ESCAPE), true, STATE_QUIT},
      {1, PLAYING, "l", key(SDLK_l), true, STATE_ADVANCE},
      {6, PLAYING, "l on 6", key(SDLK_l), true, STATE_ADVANCE},
      {1, PLAYING, "p", key(SDLK_p), true, STATE_PLAYING},
      {1, PLAYING, "x", key(SDLK_x), true, STATE_PLAYING},
      {1, PLAYING, "1", key(SDLK_1), true, STATE_PLAYING},
      {1, PLAYING, "2", key(SDLK_2), true, STATE_PLAYING},
      {1, PLAYING, "3", key(SDLK_3), true, STATE_PLAYING},
      {1, PLAYING, "4", key(SDLK_4), true, STATE_PLAYING},
      {1, PLAYING, "w", key(SDLK_w), false, STATE_PLAYING},
      {1, PLAYING, "Up", key(SDLK_UP), false, STATE_PLAYING},
      {1, PLAYING, "m", key(SDLK_m), false, STATE_PLAYING},
      {1, PLAYING, "h", key(SDLK_h), false, STATE_PLAYING},
      {1, PLAYING, "F1", key(SDLK_F1), false, STATE_PLAYING},
      {1, PLAYING, "key up", key_up(SDLK_ESCAPE), false, STATE_PLAYING},
      {1, PLAYING, "motion", motion(10, 10), true, STATE_PLAYING},
      {1, PLAYING, "click", click(), true, STATE_PLAYING},
      {1, PLAYING, "active", other(SDL_ACTIVEEVENT), false, STATE_PLAYING},
      {1, PLAYING, "quit", other(SDL_QUIT), false, STATE_PLAYING},
      {1, PLAYING, "resize", other(SDL_VIDEORESIZE), false, STATE_PLAYING},
      // Cleared, while the end delay runs: still the key table.
      {1, CLEARED_EARLY, "Escape", key(SDLK_ESCAPE), true, STATE_QUIT},
      {1, CLEARED_EARLY, "l", key(SDLK_l), true, STATE_ADVANCE},
      {1, CLEARED_EARLY, "w", key(SDLK_w), false, STATE_CLEARED},
      {1, CLEARED_EARLY, "p", key(SDLK_p), true, STATE_CLEARED},
      {1, CLEARED_EARLY, "click", click(), true, STATE_CLEARED},
      {1, CLEARED_EARLY, "motion", motion(3, 0), true, STATE_CLEARED},
      // Cleared, after the delay: any key or click moves on.
      {1, CLEARED_LATE, "Escape", key(SDLK_ESCAPE), true, STATE_ADVANCE},
      {1, CLEARED_LATE, "w", key(SDLK_w), true, STATE_ADVANCE},
      {1, CLEARED_LATE, "m", key(SDLK_m), true, STATE_ADVANCE},
      {1, CLEARED_LATE, "click", click(), true, STATE_ADVANCE},
      {1, CLEARED_LATE, "motion", motion(3, 0), true, STATE_CLEARED},
      {1, CLEARED_LATE, "key up", key_up(SDLK_w), false, STATE_CLEARED},
      {6, CLEARED_LATE, "Escape on 6", key(SDLK_ESCAPE), true, STATE_QUIT},
      {6, CLEARED_LATE, "w on 6", key(SDLK_w), true, STATE_QUIT},
      {6, CLEARED_LATE, "click on 6", click(), true, STATE_QUIT},
      {6, CLEARED_EARLY, "l on 6, in the delay", key(SDLK_l), true, STATE_ADVANCE},
      // Lost.
      {1, LOST_EARLY, "Escape", key(SDLK_ESCAPE), true, STATE_QUIT},
      {1, LOST_EARLY, "l", key(SDLK_l), true, STATE_ADVANCE},
      {1, LOST_EARLY, "click", click(), true, STATE_LOST},
      {1, LOST_EARLY, "s", key(SDLK_s), false, STATE_LOST},
      {1, LOST_LATE, "Escape restarts", key(SDLK_ESCAPE), true, STATE_RESTART},
      {1, LOST_LATE, "s", key(SDLK_s), true, STATE_RESTART},
      {1, LOST_LATE, "click", click(), true, STATE_RESTART},
      {6, LOST_LATE, "click on 6", click(), true, STATE_RESTART},
      {1, LOST_LATE, "motion", motion(0, 5), true, STATE_LOST},
  };
  for (const Case& c : cases) {
    // Each case gets its own game, since many of these events end the level for good.
    auto game = game_at(c.level);
    prepare(*game, c.setup);
    const std::string what =
        std::string(stage_name(c.setup)) + ", level " + std::to_string(c.level) + ": " + c.name;
    EXPECT_EQ(game->handle_event(c.event), c.consumed) << what;
    EXPECT_EQ(game->get_state(), c.state) << what;
    // A click during play grabs the mouse, and the grab outlives the game object; letting go here
    // keeps it out of the next case.
    unlockmouse();
  }
}

TEST(GameInput, ClickGrabsTheMouse) {
  auto game = game_at(1);
  // The grab is shared by the whole program, so the test first makes sure of a free mouse.
  unlockmouse();
  ASSERT_FALSE(ismouselocked());
  EXPECT_TRUE(game->handle_event(click()));
  EXPECT_TRUE(ismouselocked());
  EXPECT_TRUE(game->handle_event(click()));
  EXPECT_TRUE(ismouselocked()) << "a second click let go";
  unlockmouse();
}

TEST(GameInput, MouseTurnsOnlyWhileGrabbed) {
  auto game = game_at(1);
  unlockmouse();
  // With the mouse free the motion is still consumed, yet the probe does not turn.
  EXPECT_TRUE(game->handle_event(motion(50, 25)));
  EXPECT_EQ(game->get_player()->get_rot(), C3_tpl<float>(0, 0, 0));
  lockmouse();
  // The first motion after a grab is swallowed whole. Otherwise these pixels would give a yaw of
  // -60 and a pitch of 18.
  EXPECT_TRUE(game->handle_event(motion(-300, 90)));
  EXPECT_EQ(game->get_player()->get_rot(), C3_tpl<float>(0, 0, 0)) << "the grab's own jump turns nothing";
  EXPECT_TRUE(game->handle_event(motion(50, 25)));
  EXPECT_EQ(game->get_player()->get_rot(), C3_tpl<float>(5, 10, 0));
  // Yaw goes from 10 to 9. Pitch would go from 5 to -195 and stops at -70.
  EXPECT_TRUE(game->handle_event(motion(-5, -1000)));
  EXPECT_EQ(game->get_player()->get_rot(), C3_tpl<float>(-70, 9, 0));
  Config::toggle_mouse_reverse();
  // Reversed, 100 pixels down ask for 20 degrees further up, which the limit at -70 refuses. In
  // the normal direction the pitch would have become -50.
  EXPECT_TRUE(game->handle_event(motion(0, 100)));
  Config::toggle_mouse_reverse();
  EXPECT_EQ(game->get_player()->get_rot(), C3_tpl<float>(-70, 9, 0)) << "reversed: down looks up";
  EXPECT_TRUE(game->handle_event(motion(0, -100)));
  EXPECT_EQ(game->get_player()->get_rot(), C3_tpl<float>(-70, 9, 0));
  // Turning also works behind the end screens.
  game->tick(gametest::unmoved_time_out_ms());
  ASSERT_EQ(game->get_state(), STATE_LOST);
  // 350 pixels are 70 degrees, which lead from -70 to exactly 0: the turning refused at the limit
  // was dropped and not stored up.
  EXPECT_TRUE(game->handle_event(motion(0, 350)));
  EXPECT_EQ(game->get_player()->get_rot(), C3_tpl<float>(0, 9, 0));
  unlockmouse();
}

TEST(GameInput, PositionAndCollisionPrintouts) {
  auto game = game_at(1);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(game->handle_event(key(SDLK_y)));
  EXPECT_TRUE(game->handle_event(key(SDLK_c)));
  // set_pos places the probe directly, with no tick and so no collision check in between. The one
  // capture gathers all three printouts, in the order of the keys.
  game->get_player()->set_pos(C3_tpl<float>(12.5f, 0.25f, 80));
  EXPECT_TRUE(game->handle_event(key(SDLK_y)));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "pos: 41 40 40.5\ncoll: 0\npos: 12.5 0.25 80\n");

  // Just inside a wall.
  game->get_player()->set_pos(C3_tpl<float>(40, 40, 40));
  // face_wall leaves the probe in free space right before a wall, looking at it.
  gametest::WallAhead wall;
  ASSERT_TRUE(gametest::face_wall(*game, &wall));
  game->get_player()->get_position().move_forward(1);  // 0.3 ahead: into the wall
  // Placing the probe at its next position by hand gets it into the wall; a tick would have
  // stopped it in front.
  game->get_player()->set_pos(game->get_player()->get_position().nextpos());
  testing::internal::CaptureStdout();
  EXPECT_TRUE(game->handle_event(key(SDLK_c)));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "coll: 1\n");
}

TEST(GameInput, ParticleKeyAddsAtMostOneInAnyState) {
  auto game = game_at(1);
  // Both stages use the same game, so playing has to come first: a cleared level does not go back
  // to play.
  for (Stage setup : {PLAYING, CLEARED_EARLY}) {
    prepare(*game, setup);
    // Read after prepare, so that nothing its ticks may do to the count is taken for a key press.
    size_t before = game->get_particles().size();
    int added = 0;
    // An attempt may find no wall and add nothing, so one press proves little. Forty presses must
    // land at least once, and none may add more than one particle.
    for (int i = 0; i < 40; ++i) {
      EXPECT_TRUE(game->handle_event(key(SDLK_p)));
      const size_t now = game->get_particles().size();
      ASSERT_LE(now, before + 1);
      added += static_cast<int>(now - before);
      before = now;
    }
    EXPECT_GT(added, 0) << stage_name(setup);
  }
}

// The held keys: SDL's own key array, written as a held key would leave it.
struct HeldKeys {
  // Pumping first lets SDL work off waiting key events before the array is written, so that they
  // do not overwrite the keys set here.
  explicit HeldKeys(std::initializer_list<SDLKey> held) {
    SDL_PumpEvents();
    keys = SDL_GetKeyState(nullptr);
    for (SDLKey k : held) keys[k] = 1;
  }
  // Clears the whole array and not just the keys set, so that no held key walks the probe of a
  // later test.
  ~HeldKeys() {
    for (int k = 0; k < SDLK_LAST; ++k) keys[k] = 0;
  }
  // Points into SDL's own array, which lives as long as the library does and must not be freed
  // here.
  Uint8* keys;
};

TEST(GameInput, HeldKeysMoveOncePerFrame) {
  const float step = 0.03f * 10;
  struct Case {
    const char* name;
    std::initializer_list<SDLKey> held;
    C3_tpl<float> delta;
  };
  // Two keys for one direction give a single step of 0.3, not 0.6. Opposite keys cancel, and keys
  // of two axes add up, so Up with a moves 0.3 on each.
  const Case cases[] = {
      {"w", {SDLK_w}, {0, 0, -step}},
      {"up", {SDLK_UP}, {0, 0, -step}},
      {"w and up", {SDLK_w, SDLK_UP}, {0, 0, -step}},
      {"s and down", {SDLK_s, SDLK_DOWN}, {0, 0, step}},
      {"a and left", {SDLK_a, SDLK_LEFT}, {-step, 0, 0}},
      {"d", {SDLK_d}, {step, 0, 0}},
      {"right", {SDLK_RIGHT}, {step, 0, 0}},
      {"w and s", {SDLK_w, SDLK_s}, {0, 0, 0}},
      {"up and a", {SDLK_UP, SDLK_a}, {-step, 0, -step}},
      {"q is no move", {SDLK_q}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto game = game_at(1);
    const C3_tpl<float> start = game->get_player()->get_pos();
    {
      // The keys are held during handle_state alone and released before the tick. The step below
      // therefore comes from the marks that handle_state left on the player.
      HeldKeys held(c.held);
      game->handle_state();
      game->handle_state();  // twice in a frame still asks once
    }
    game->tick(10);
    const C3_tpl<float> d = game->get_player()->get_pos() - start;
    EXPECT_NEAR(d.x, c.delta.x, 1e-4f) << c.name;
    EXPECT_NEAR(d.y, c.delta.y, 1e-4f) << c.name;
    EXPECT_NEAR(d.z, c.delta.z, 1e-4f) << c.name;
    // Full health shows that no wall was touched, so each step above is a free one.
    EXPECT_EQ(game->get_energy().percent(), 100) << c.name;
  }
}

TEST(GameInput, HeldKeysOnAnEndScreenMoveNothing) {
  auto game = game_at(1);
  prepare(*game, LOST_EARLY);
  // Taken after prepare, so that just the 16 ms tick below is measured. In play, holding w that
  // long would move the probe 0.48.
  const C3_tpl<float> start = game->get_player()->get_pos();
  {
    HeldKeys held({SDLK_w});
    game->handle_state();
  }
  game->tick(16);
  EXPECT_EQ(game->get_player()->get_pos(), start);
}

// Out of the editor the edit keys are taken and change nothing, while F2 still saves.
TEST(GameInput, EditKeysDoNothingInPlayButF2Saves) {
  // The edit keys work in an edit build, so this test means something only in a program linked
  // without it.
  ASSERT_EQ(Tweak::editmode_i(), 0);
  // Given a null buffer, getcwd allocates the path itself; it is copied into a string before being
  // freed.
  char* cwd = getcwd(nullptr, 0);
  const std::string home = cwd;
  std::free(cwd);
  // A writable array and not a pointer to a literal, because mkdtemp replaces the X's in place.
  char dir[] = "/tmp/drennik_play_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // F2 writes "save" and the backup relative to the current directory, so the test moves to a
  // fresh one and leaves the source tree untouched.
  ASSERT_EQ(chdir(dir), 0);
  ASSERT_EQ(mkdir("backup", 0755), 0);
  {
    auto game = game_at(2);
    // Even with a block picked by hand, the keys leave the tree alone.
    gametest::game_view();
    // Picking reads the matrices and depth of the last drawn frame, so a frame has to be drawn
    // before select.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game->draw();
    game->get_map().select(400, 300);
    ASSERT_NE(game->get_map().get_selected().get_current(), nullptr);
    // True means that the keys are taken even here; that they changed nothing is shown by the
    // saved bytes below.
    for (SDLKey k : {SDLK_1, SDLK_2, SDLK_3, SDLK_4}) EXPECT_TRUE(game->handle_event(key(k)));
    EXPECT_TRUE(game->handle_event(key(SDLK_F2)));
    EXPECT_EQ(game->get_state(), STATE_PLAYING);
  }
  std::ifstream saved("save", std::ios::binary);
  std::ifstream shipped(testgl::source_dir() + "/data/level_easy2", std::ios::binary);
  const std::string a((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  const std::string b((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as an empty string, so without this check two missing files
  // would compare as equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // Back to the old directory first, so that the process is not standing in the one being removed.
  ASSERT_EQ(chdir(home.c_str()), 0);
  std::system((std::string("rm -rf ") + dir).c_str());
}

// A real key press through SDL's queue: pushed, pumped and read back as the main loop does.
TEST(GameInput, PushedEventsReachTheGame) {
  auto game = game_at(1);
  SDL_Event pushed = key(SDLK_l);
  // SDL copies the event into its queue and returns 0 on success.
  ASSERT_EQ(SDL_PushEvent(&pushed), 0);
  SDL_Event event;
  bool consumed = false;
  // Polling until the queue is empty also takes out whatever the window system has put there. Just
  // key presses are passed on, so other events do not overwrite "consumed".
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYDOWN) consumed = game->handle_event(event);
  }
  EXPECT_TRUE(consumed);
  EXPECT_EQ(game->get_state(), STATE_ADVANCE);
}

}  // namespace
}  // namespace drennik
