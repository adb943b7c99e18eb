// nodevice_test.cpp: a machine whose sound device cannot open: clean failure, silence, no hang.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "audio/audio.h"

using drennik::Audio;

namespace {

std::string data_dir() {
  const char* source = std::getenv("DRENNIK_SOURCE_DIR");
  return std::string(source ? source : "..") + "/data/";
}

std::string slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What one start-up without a device showed: its standard output and what the child saw of Audio.
struct ChildRun {
  bool finished = false;
  std::string out;
  std::string report;
};

// Runs body in a child process with driver set (null: none named), its standard output going to a file. A
// child that is not done within ten seconds counts as hung and is killed.
template <class Body>
ChildRun in_child(const char* driver, const char* disk_file, Body body) {
  char pattern[] = "/tmp/drennik_nodev_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string out_file = dir + "/stdout", report_file = dir + "/report";
  fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    if (driver) {
      setenv("SDL_AUDIODRIVER", driver, 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    if (disk_file) setenv("SDL_DISKAUDIOFILE", disk_file, 1);
    if (!freopen(out_file.c_str(), "w", stdout)) _exit(3);
    std::ofstream report(report_file);
    body(report);
    report.close();
    fflush(stdout);
    _exit(0);
  }
  ChildRun run;
  int status = 0;
  for (int waited = 0; waited < 1000; ++waited) {
    if (waitpid(child, &status, WNOHANG) == child) {
      run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      break;
    }
    usleep(10000);
  }
  if (!run.finished) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  run.out = slurp(out_file);
  run.report = slurp(report_file);
  std::remove(out_file.c_str());
  std::remove(report_file.c_str());
  std::remove(dir.c_str());
  return run;
}

// Whether out is exactly one of the game's two lines for a device that would not open, followed by
// SDL's reason, whatever its words: SDL's own texts differ from one SDL build to the next, and
// builds fail at different steps (SDL 1.2 over SDL 2 refuses an unknown driver when the audio part
// starts; classic SDL only when the device is opened).
testing::AssertionResult is_failure_line(const std::string& out) {
  for (const std::string prefix : {"Error SDL_InitSubSystem( SDL_INIT_AUDIO) ", "Error : "}) {
    if (out.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string reason = out.substr(prefix.size());
    const size_t end = reason.find('\n');
    const bool one_line = end != std::string::npos && end + 1 == reason.size();
    if (one_line && reason.find_first_not_of(" \n") != std::string::npos)
      return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "not the game's failure line and SDL's reason: [" << out << "]";
}

// Splits off the first line (its newline included) of text.
std::pair<std::string, std::string> first_line(const std::string& text) {
  const size_t end = text.find('\n');
  if (end == std::string::npos) return {text, ""};
  return {text.substr(0, end + 1), text.substr(end + 1)};
}

TEST(AudioNoDevice, InitFailsWithTheSdlReasonAndLeavesSoundOff) {
  struct Case {
    const char* driver;
    const char* disk_file;
    bool needs_no_card;
  } cases[] = {
      // No such driver: SDL finds no device to open.
      {"nonexistent", nullptr, false},
      // A real driver on a machine without a sound card, and SDL's own pick among its drivers.
      {"alsa", nullptr, true},
      {nullptr, nullptr, true},
      // The driver starts but cannot open its output, twice.
      {"disk", "/nonexistent/drennik/out.raw", false},
  };
  for (const Case& c : cases) {
    const ChildRun run = in_child(c.driver, c.disk_file, [](std::ofstream& report) {
      const bool opened = Audio::init();
      report << "init " << opened << " on " << Audio::is_on();
    });
    const std::string name = c.driver ? c.driver : "(default)";
    ASSERT_TRUE(run.finished) << name;
    if (c.needs_no_card && run.report == "init 1 on 1") {
      std::cout << "  this machine has a sound device: " << name << " opened it\n";
      continue;
    }
    EXPECT_TRUE(is_failure_line(run.out)) << name;
    EXPECT_EQ(run.report, "init 0 on 0") << name;
  }
}

// The data-directory search still has to find the samples' directory (the levels live there too),
// and everything after it stays silent without a crash, also when the player switches sound on.
TEST(AudioNoDevice, LoadStillFindsTheDirectoryAndEveryPlayIsSilent) {
  const std::string data = data_dir();
  const ChildRun run = in_child("nonexistent", nullptr, [&data](std::ofstream& report) {
    Audio::init();
    std::cout << "-- search\n" << std::flush;
    report << "load /nowhere/ " << Audio::load("/nowhere/");
    report << " load data " << Audio::load(data);
    report << " chunk " << (Audio::chunk(drennik::SAMPLE_TITLE) != nullptr);
    Audio::play(drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
    Audio::schedule_play(0, drennik::SAMPLE_PASSED, drennik::CHANNEL_RESERVED, 0);
    Audio::tick();
    report << " queued " << Audio::scheduled();
    Audio::toggle();
    Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
    Audio::tick();
    report << " on " << Audio::is_on() << " queued " << Audio::scheduled();
  });
  ASSERT_TRUE(run.finished);
  const auto [failure, rest] = first_line(run.out);
  EXPECT_TRUE(is_failure_line(failure));
  EXPECT_EQ(rest,
            "-- search\n"
            "failed to load /nowhere/drennik_title8.ogg\n"
            "failed to load /nowhere/failed.ogg\n"
            "failed to load /nowhere/passed.ogg\n"
            "failed to load /nowhere/collision2.ogg\n");
  EXPECT_EQ(run.report, "load /nowhere/ 0 load data 1 chunk 0 queued 1 on 1 queued 0");
}

// Sound switched off on the command line: no init at all.
TEST(AudioNoDevice, SoundOffWithoutInitPlaysNothingAndQueues) {
  const ChildRun run = in_child("dummy", nullptr, [](std::ofstream& report) {
    Audio::off();
    Audio::play(drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
    Audio::schedule_play(2000, drennik::SAMPLE_FAILED, drennik::CHANNEL_RESERVED, 0);
    Audio::tick();
    report << "on " << Audio::is_on() << " queued " << Audio::scheduled() << " audio "
           << (SDL_WasInit(SDL_INIT_AUDIO) != 0);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.report, "on 0 queued 1 audio 0");
}

// SDL's clock reads 0 until a millisecond has passed since it started; a play queued then still plays.
// On a busy machine the first millisecond can be gone before the queue is reached, so a few fresh
// processes are tried until one queues its play at clock 0.
TEST(AudioNoDevice, PlayDueAtClockZeroStillPlays) {
  std::string report;
  for (int attempt = 0; attempt < 50; ++attempt) {
    const ChildRun run = in_child("dummy", nullptr, [](std::ofstream& out) {
      SDL_InitSubSystem(SDL_INIT_TIMER);
      const Uint32 now = SDL_GetTicks();
      Audio::schedule_play(0, drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
      out << "clock " << now << " waiting " << Audio::waiting();
      Audio::tick();
      out << " after tick " << Audio::waiting() << " queued " << Audio::scheduled();
    });
    ASSERT_TRUE(run.finished);
    report = run.report;
    if (report.rfind("clock 0 ", 0) == 0) break;
  }
  if (report.rfind("clock 0 ", 0) != 0) GTEST_SKIP() << "the clock never read 0 when the play was queued";
  EXPECT_EQ(report, "clock 0 waiting 1 after tick 0 queued 0");
}

}  // namespace
