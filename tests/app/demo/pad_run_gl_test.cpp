// pad_run_gl_test.cpp: a run flown and turned with the pad, recorded through the real loop, plays back
// to the same end; without the stick's numbers in its frames it would not.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "app/demo/demo_run.h"
#include "app/demo/demo_state.h"
#include "app/main_loop.h"
#include "base/config.h"
#include "base/playclock.h"
#include "base/random.h"
#include "game/game.h"
#include "game/gamepad.h"
#include "support/events.h"
#include "support/file_bytes.h"
#include "support/loop.h"

namespace {

using drennik::Demorun;
using drennik::Game;
using drennik::Gamepad;
using drennik::Mainloop;
using drennik::Playclock;

constexpr std::uint32_t seed = 1234;

using shelltest::pad_axis;
using shelltest::pad_button;

class PadRun : public shelltest::Loop {
 protected:
  void SetUp() override {
    Loop::SetUp();
    // One solid eighth, so the run's particles and their sum depend on the seed and the clock too.
    const char level[] = {1, 2, 3, 3, 3, 3, 3, 3, 3};
    testdir::write_file(dir + "/level_easy1", std::string(level, sizeof level));
  }
  // A loop on level 1 seeded as a run's start-up seeds it, with demo attached.
  std::unique_ptr<Mainloop> seeded_loop(Demorun& demo) {
    drennik::Random::sseed(seed);
    auto made = std::make_unique<Mainloop>(std::make_unique<Game>(1, drennik::DIFFI_NORMAL));
    made->set_demo(&demo);
    return made;
  }
  // Passes on a clock driven 16 ms a frame, as the demo pilot records.
  bool passes(Mainloop& run, int count) {
    for (int i = 0; i < count; ++i) {
      clock += 16;
      Playclock::drive(clock);
      if (!run.pass()) return false;
    }
    return true;
  }
  // Plays path back as fast as it goes; the loop's status (0: it ended as recorded) and its end.
  int played(const std::string& path, std::string& end) {
    Playclock::reset();
    shelltest::drain();
    Demorun player;
    std::string why;
    EXPECT_TRUE(player.play(path, Demorun::TIME, why)) << why;
    std::unique_ptr<Mainloop> replay = seeded_loop(player);
    const int status = replay->run();
    end = drennik::state_line(replay->game());
    return status;
  }
  Uint32 clock = 0;
};

TEST_F(PadRun, APadsRunPlaysBackTheSame) {
  const std::string path = dir + "/pad.demo";
  Demorun recorder;
  std::string why;
  ASSERT_TRUE(recorder.record(path, seed, 1, why)) << why;
  std::unique_ptr<Mainloop> run = seeded_loop(recorder);
  // The driven clock goes on from the real one, which the loop read as it was made.
  clock = Playclock::now();
  const C3_tpl<float> start = run->game()->get_player()->get_pos();
  ASSERT_TRUE(passes(*run, 2));
  // Ahead and a little right, turning right and up; a pause in the middle; the turning let go.
  pad_axis(0, 20000);
  pad_axis(1, -32768);
  pad_axis(3, 25000);
  pad_axis(4, -12000);
  ASSERT_TRUE(passes(*run, 20));
  pad_button(Gamepad::PAUSE);
  ASSERT_TRUE(passes(*run, 3));
  ASSERT_TRUE(run->paused());
  pad_button(Gamepad::PAUSE);
  ASSERT_TRUE(passes(*run, 10));
  pad_axis(3, 0);
  pad_axis(4, 0);
  ASSERT_TRUE(passes(*run, 10));
  const drennik::Entity& probe = *run->game()->get_player();
  ASSERT_NE(probe.get_pos().z, start.z) << "the stick flew the probe";
  ASSERT_GT(probe.get_rot().y, 10) << "and turned the view";
  ASSERT_GT(run->game()->get_particles().size(), 0u);
  shelltest::press(SDLK_ESCAPE);
  EXPECT_FALSE(passes(*run, 1));
  const std::string recorded_end = drennik::state_line(run->game());
  ASSERT_EQ(run->end(), 0);
  run.reset();

  const std::string bytes = testdir::read_file(path);
  EXPECT_NE(bytes.find("\nJ 7\nj 7\n"), std::string::npos) << "the pause button's lines";
  EXPECT_NE(bytes.find(" 25000 -12000\n"), std::string::npos) << "frames with the right stick";

  std::string end;
  EXPECT_EQ(played(path, end), 0);
  EXPECT_EQ(end, recorded_end);

  // The same run with its frames' stick numbers taken out turns nowhere and ends elsewhere.
  const std::string unturned = dir + "/unturned.demo";
  testdir::write_file(unturned, std::regex_replace(bytes, std::regex(" 25000 -12000\n"), "\n"));
  EXPECT_EQ(played(unturned, end), 1);
  EXPECT_NE(end, recorded_end);
}

}  // namespace
