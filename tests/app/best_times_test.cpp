// best_times_test.cpp: the best-times file as the game writes it, what it makes of a damaged or
// foreign one, and the line the level-cleared screen shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/best_times.h"
#include "base/config.h"
#include "present/cleared_time.h"
#include "support/held_lock.h"
#include "support/player_files.h"

using drennik::Besttimes;
using drennik::Clearedtime;
using drennik::Config;

namespace {

const std::string header = "# drennik best times: seconds of play to clear each level\n";

TEST(Besttimes, ReadLineByLineEveryBadLineToldAndLeftOut) {
  struct Case {
    const char* name;
    std::string bytes;
    unsigned easy1, stair;  // 0: not in the times
    const char* errors;
  };
  const Case cases[] = {
      {"header alone", header, 0, 0, ""},
      {"two levels", header + "level_easy1 = 12.5\nlevel_stair = 61.007\n", 12500, 61007, ""},
      {"spaces as a person types them", header + "  level_stair=3 \n", 0, 3000, ""},
      {"empty", "", 0, 0, ""},
      {"no header", "level_easy1 = 12.5\n", 12500, 0, ""},
      {"blank lines and comments", header + "\n# mine\nlevel_easy1 = 12.5\n\n  \n", 12500, 0, ""},
      {"a level twice: the better time", header + "level_easy1 = 12.5\nlevel_easy1 = 10\n", 10000, 0, ""},
      {"a time with four decimals", header + "level_easy1 = 12.5001\nlevel_stair = 2\n", 0, 2000,
       "drennik: times:2: line skipped: level_easy1 = 12.5001\n"},
      {"a time of nothing", header + "level_easy1 = 0\n", 0, 0,
       "drennik: times:2: line skipped: level_easy1 = 0\n"},
      {"a time over a day", header + "level_easy1 = 86400.001\n", 0, 0,
       "drennik: times:2: line skipped: level_easy1 = 86400.001\n"},
      {"a negative time", header + "level_easy1 = -4\n", 0, 0,
       "drennik: times:2: line skipped: level_easy1 = -4\n"},
      {"a name with a slash", header + "../level_easy1 = 4\n", 0, 0,
       "drennik: times:2: line skipped: ../level_easy1 = 4\n"},
      // The game's own writes land whole; a last line without its end is one typed by hand.
      {"a last line without its end", header + "level_easy1 = 12.5\nlevel_stair = 6", 12500, 6000, ""},
      {"a comment after a time", header + "level_stair = 6  # by the back stairs\n", 0, 6000, ""},
      {"binary", header + std::string("\0\xff\x01=", 4) + "\n", 0, 0,
       "drennik: times:2: line skipped: \?\?\?=\n"},
      {"another program's text", "[times]\nbest = four\n", 0, 0,
       "drennik: times:1: line skipped: [times]\ndrennik: times:2: line skipped: best = four\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream errors;
    const Besttimes times = Besttimes::parse(c.bytes, "times", errors);
    const auto at = [&times](const char* level) {
      const auto found = times.best.find(level);
      return found == times.best.end() ? 0u : found->second;
    };
    EXPECT_EQ(at("level_easy1"), c.easy1);
    EXPECT_EQ(at("level_stair"), c.stair);
    EXPECT_EQ(times.best.size(), static_cast<size_t>((c.easy1 != 0) + (c.stair != 0)));
    EXPECT_EQ(errors.str(), c.errors);
  }
}

TEST(Besttimes, WrittenInOrderOfNameAndReadBackTheSame) {
  Besttimes times;
  // Trailing zeros are dropped, and the point with them: 117300 is written as 117.3 and 60000 as
  // 60, while 2143 needs all three decimals.
  times.best = {{"level_so", 117300}, {"level_easy1", 2143}, {"level_atrium", 60000}};
  const std::string bytes = times.bytes();
  EXPECT_EQ(bytes, header + "level_atrium = 60\nlevel_easy1 = 2.143\nlevel_so = 117.3\n");
  std::ostringstream errors;
  // Milliseconds come back exactly, so reading and rewriting the file does not make these times
  // drift.
  EXPECT_EQ(Besttimes::parse(bytes, "times", errors).best, times.best);
  EXPECT_EQ(errors.str(), "");
}

TEST(Besttimes, AFileIsKeptUnderItsPathAsOneWordOfLettersDigitsAndEscapes) {
  struct Case {
    const char* where;
    const char* key;
  };
  const Case cases[] = {
      {"/home/p/my.lvl", "file__2fhome_2fp_2fmy_2elvl"},
      {"/A b/../x\ny_z", "file__2f_41_20b_2f_2e_2e_2fx_0ay_5fz"},
      {"/\xc3\xa9t\xc3\xa9", "file__2f_c3_a9t_c3_a9"},
      {"/level_easy1", "file__2flevel_5feasy1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const std::string key = Besttimes::file_key(c.where);
    EXPECT_EQ(key, c.key);
    // The reader, as every reader before it, takes the key as a level's name and writes it back.
    Besttimes times;
    times.best[key] = 4250;
    std::ostringstream errors;
    EXPECT_EQ(Besttimes::parse(times.bytes(), "times", errors).best, times.best);
    EXPECT_EQ(errors.str(), "");
  }
}

TEST(Besttimes, ALongPathIsNamedByItsHashAndItsLastPart) {
  const std::string folder = "/" + std::string(300, 'd');
  const std::string one = Besttimes::file_key(folder + "/one.lvl");
  const std::string other = Besttimes::file_key("/e" + folder.substr(2) + "/one.lvl");
  EXPECT_LE(one.size(), 240u);
  EXPECT_NE(one, other);
  EXPECT_EQ(one.substr(one.size() - 12), "_2fone_2elvl");
  // A hash's hex digits after "file_", never the "_2f" an escaped full path begins with.
  EXPECT_EQ(one.find_first_not_of("0123456789abcdef", 5), 21u);
  EXPECT_EQ(Besttimes::file_key(folder + "/one.lvl"), one);
}

TEST(Clearedtime, SaysThisRunsTimeAndTheBest) {
  struct Case {
    unsigned ms, previous_ms;
    bool new_best;
    const char* text;
  };
  // Hundredths are cut off, not rounded: 2149 shows as 2.14 and 89999 as 89.99. A previous_ms of 0
  // means there was no earlier time, so the "was" part is left out. An equal time is not a new
  // best.
  const Case cases[] = {
      {2143, 0, true, "Time 2.14 s: new best"},
      {2143, 2500, true, "Time 2.14 s: new best (was 2.50 s)"},
      {3000, 2143, false, "Time 3.00 s, best so far 2.14 s"},
      {2149, 2149, false, "Time 2.14 s, best so far 2.14 s"},
      {89999, 0, true, "Time 89.99 s: new best"},
      {5, 0, true, "Time 0.00 s: new best"},
  };
  for (const Case& c : cases) EXPECT_EQ(Clearedtime::text(c.ms, c.previous_ms, c.new_best), c.text);
}

// Clears against a real file under a scratch XDG_DATA_HOME.
class Clears : public playerfiles::Scratch {
 protected:
  Clears() : Scratch("XDG_DATA_HOME", "times") {}
};

TEST_F(Clears, EveryClearIsWeighedAgainstTheBestAndOnlyABetterOneIsKept) {
  struct Step {
    const char* level;
    unsigned ms;
    unsigned previous_ms;
    bool new_best;
    std::string file;
  };
  const Step steps[] = {
      {"level_stair", 41250, 0, true, header + "level_stair = 41.25\n"},
      {"level_stair", 50000, 41250, false, header + "level_stair = 41.25\n"},
      {"level_easy1", 2143, 0, true, header + "level_stair = 41.25\nlevel_easy1 = 2.143\n"},
      {"level_stair", 41250, 41250, false, header + "level_stair = 41.25\nlevel_easy1 = 2.143\n"},
      {"level_stair", 39999, 41250, true, header + "level_stair = 39.999\nlevel_easy1 = 2.143\n"},
      {"level_easy1", 0, 2143, true, header + "level_stair = 39.999\nlevel_easy1 = 0.001\n"},
  };
  for (const Step& s : steps) {
    std::ostringstream errors;
    const Besttimes::Clear clear = Besttimes::cleared(s.level, s.ms, errors);
    SCOPED_TRACE(std::string(s.level) + " " + std::to_string(s.ms));
    EXPECT_EQ(clear.ms, s.ms > 0 ? s.ms : 1u);
    EXPECT_EQ(clear.previous_ms, s.previous_ms);
    EXPECT_EQ(clear.new_best, s.new_best);
    EXPECT_EQ(file(), s.file);
    EXPECT_EQ(errors.str(), "");
  }
  EXPECT_EQ(folder_permissions(), std::filesystem::perms::owner_all);
}

// A write changes the line of its level and nothing else: comments, damage, a last line without its
// end and the order of the lines stay as the player left them.
TEST_F(Clears, ABadLineIsToldAndEveryOtherLineStaysAsItWas) {
  struct Case {
    std::string before;
    std::string after;
    const char* told;  // after the file's name
  };
  const Case cases[] = {
      {header + "level_stair = 10\nlevel_so = soon\n", header + "level_stair = 10\nlevel_so = 20\n",
       ":3: line skipped: level_so = soon\n"},
      {"some other program's notes\n", "some other program's notes\nlevel_so = 20\n",
       ":1: line skipped: some other program's notes\n"},
      {header + "\n# mine\nlevel_stair = 10\n", header + "\n# mine\nlevel_stair = 10\nlevel_so = 20\n",
       nullptr},
      {header + "level_stair = 10", header + "level_stair = 10\nlevel_so = 20\n", nullptr},
      {header + "level_so = soon # my first\n", header + "level_so = 20 # my first\n",
       ":2: line skipped: level_so = soon # my first\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    write(c.before);
    std::ostringstream errors;
    const Besttimes::Clear clear = Besttimes::cleared("level_so", 20000, errors);
    EXPECT_TRUE(clear.new_best);
    EXPECT_EQ(clear.previous_ms, 0u);
    EXPECT_EQ(file(), c.after);
    EXPECT_EQ(errors.str(), c.told ? "drennik: " + path + c.told : "");
  }
}

// Levels of one's own pile up one line each; once the file would pass the size the game reads, the
// oldest of them go, never a shipped level's best and never the newest.
TEST_F(Clears, OwnLevelsNeverMakeTheFileTooLargeToRead) {
  std::string before = header + "level_so = 20\n";
  int own = 0;
  while (before.size() < 64 * 1024 - 100) before += "file_a" + std::to_string(own++) + std::string(200, 'x') + " = 1\n";
  write(before);
  std::ostringstream errors;
  for (int i = 0; i < 3; ++i) {
    const std::string level = "file_b" + std::to_string(i) + std::string(200, 'y');
    EXPECT_TRUE(Besttimes::cleared(level, 5000, errors).new_best);
    EXPECT_EQ(Besttimes::cleared(level, 6000, errors).previous_ms, 5000u) << "read back at once";
  }
  const std::string after = file();
  EXPECT_LE(after.size(), 64u * 1024);
  EXPECT_NE(after.find("level_so = 20\n"), std::string::npos);
  EXPECT_EQ(after.find("file_a0x"), std::string::npos) << "the oldest own level went first";
  EXPECT_NE(after.find("file_a" + std::to_string(own - 1) + "x"), std::string::npos);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(Besttimes::cleared("level_so", 30000, errors).previous_ms, 20000u);
}

// A file that is there but cannot be read is the player's all the same: one line, and no time is
// written over it for the rest of the run.
TEST_F(Clears, AFileThatCannotBeReadIsLeftAlone) {
  const std::string big = header + std::string(100000, '#') + "\n";
  for (const playerfiles::Unreadable& kind : playerfiles::unreadable_files) {
    SCOPED_TRACE(kind.name);
    // A place of its own for each case: what a run found unreadable stays so for that run.
    const std::string place = home + "/" + kind.name;
    playerfiles::Variable pointed("XDG_DATA_HOME", place);
    const std::string times = place + "/drennik/times";
    // A false return skips this kind without failing the test.
    if (!playerfiles::make_unreadable(kind, times, big)) continue;
    std::ostringstream errors;
    EXPECT_TRUE(Besttimes::cleared("level_so", 90000, errors).new_best);
    EXPECT_TRUE(Besttimes::cleared("level_so", 80000, errors).new_best);
    // Both clears together give one message: the second one, though faster, neither repeats it nor
    // writes.
    EXPECT_EQ(errors.str(), "drennik: " + times + " is left as it is (" + kind.why +
                                "), best times are not kept this run\n");
    playerfiles::expect_untouched(kind, times, big);
  }
}

// Games clearing levels at the same moment: every time reaches the file. Each process clears levels
// of its own, all of them waiting on one pipe to start together.
TEST_F(Clears, GamesClearingAtOnceLoseNoTime) {
  constexpr int games = 8;
  constexpr int clears = 12;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int g = 0; g < games; ++g) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A child must drop its own copy of the write end, or the pipe would never reach its end and
      // the read below would wait forever.
      close(start[1]);
      char go;
      // Nobody writes to the pipe, so read returns 0 once every write end is closed; anything else
      // is a failure, told apart by exit code 3.
      if (read(start[0], &go, 1) != 0) _exit(3);
      std::ostringstream errors;
      for (int c = 0; c < clears; ++c)
        Besttimes::cleared("level_" + std::to_string(g) + "_" + std::to_string(c), 1000 + c, errors);
      // _exit leaves at once, without running the fixture's cleanup or the test program's exit
      // handlers in a child, while the other games still use the folder.
      _exit(errors.str().empty() ? 0 : 2);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(start[1]);  // all children read the end of the pipe at once
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::ostringstream errors;
  const Besttimes kept = Besttimes::parse(file(), path, errors);
  // 8 games times 12 levels, all with different names, make 96 entries. A game that wrote back an
  // outdated copy of the file would leave fewer.
  EXPECT_EQ(kept.best.size(), static_cast<size_t>(games * clears));
  EXPECT_EQ(errors.str(), "");
}

TEST_F(Clears, AFolderThatCannotBeMadeCostsOneLineAndTheScreenStillTells) {
  // A plain file takes the name the folder needs. The unnamed stream is closed at the end of this
  // statement, before the first clear.
  std::ofstream(home + "/drennik") << "in the way";
  std::ostringstream errors;
  EXPECT_TRUE(Besttimes::cleared("level_so", 90000, errors).new_best);
  EXPECT_TRUE(Besttimes::cleared("level_so", 80000, errors).new_best);
  EXPECT_EQ(errors.str(),
            "drennik: cannot write " + path + " (its folder cannot be made), best times are not kept\n");
}

TEST_F(Clears, ARunPlayedBackReadsTheBestButWritesNothing) {
  write(header + "level_rooms = 30\n");
  // Must come before the clears: from here on cleared() still compares with the file but leaves it
  // as it is, and says nothing about that.
  Config::set_writes_files(false);
  std::ostringstream errors;
  const Besttimes::Clear faster = Besttimes::cleared("level_rooms", 20000, errors);
  EXPECT_TRUE(faster.new_best);
  EXPECT_EQ(faster.previous_ms, 30000u);
  EXPECT_FALSE(Besttimes::cleared("level_rooms", 40000, errors).new_best);
  EXPECT_TRUE(Besttimes::cleared("level_easy2", 40000, errors).new_best);
  EXPECT_EQ(file(), header + "level_rooms = 30\n");
  EXPECT_EQ(errors.str(), "");
}

}  // namespace

double seconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A lock held on: each clear waits a few seconds and no more, one line says the times wait, and they
// reach the file once the lock is let go, at the next clear or at the end of the run.
TEST_F(Clears, ALockHeldOnDelaysTheTimesAFewSecondsAndLosesNone) {
  std::filesystem::create_directories(home + "/drennik");
  testlock::HeldLock other(path + ".lock");
  std::ostringstream errors;
  for (const char* level : {"level_so", "level_stair"}) {
    SCOPED_TRACE(level);
    const double waited = seconds_of([&] { EXPECT_TRUE(Besttimes::cleared(level, 20000, errors).new_best); });
    EXPECT_GE(waited, 2.5);
    EXPECT_LT(waited, 10);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(errors.str(),
            "drennik: " + path + " is locked by another game (" + path +
                ".lock): this run's best times are kept until the next clear or the end of the run\n");
  // The time kept back is the best the next clear of that level is weighed against.
  EXPECT_FALSE(Besttimes::cleared("level_so", 25000, errors).new_best);
  other.release();
  Besttimes::finish(errors);
  EXPECT_EQ(file(), header + "level_so = 20\nlevel_stair = 20\n");
  EXPECT_EQ(Besttimes::cleared("level_easy1", 5000, errors).previous_ms, 0u);
  EXPECT_EQ(file(), header + "level_so = 20\nlevel_stair = 20\nlevel_easy1 = 5\n");
}

TEST_F(Clears, ALockHeldToTheEndLosesTheTimesOnOneLine) {
  std::filesystem::create_directories(home + "/drennik");
  testlock::HeldLock other(path + ".lock");
  std::ostringstream errors;
  Besttimes::cleared("level_so", 20000, errors);
  Besttimes::cleared("level_rooms", 1500, errors);
  std::ostringstream at_end;
  Besttimes::finish(at_end);
  EXPECT_EQ(at_end.str(), "drennik: " + path +
                              " is still locked by another game: lost the best times of level_rooms (1.5 s), "
                              "level_so (20 s)\n");
  EXPECT_FALSE(std::filesystem::exists(path));
  std::ostringstream again;
  Besttimes::finish(again);
  EXPECT_EQ(again.str(), "");
}

// A lock file that is no regular file gives no lock: it is left alone, one line says so, and nothing
// is written for the run.
TEST_F(Clears, ALockFileThatIsNoFileIsRefusedAndNothingWritten) {
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {{"link", "it is a link, not a regular file"},
                        {"FIFO", "it is a FIFO, not a regular file"},
                        {"folder", "it is a directory, not a regular file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string place = home + "/" + c.name;
    playerfiles::Variable pointed("XDG_DATA_HOME", place);
    const std::string times = place + "/drennik/times";
    const std::string lock = times + ".lock";
    std::filesystem::create_directories(place + "/drennik");
    const std::string name = c.name;
    if (name == "link") std::filesystem::create_symlink(place + "/elsewhere", lock);
    if (name == "FIFO") {
      ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    }
    if (name == "folder") std::filesystem::create_directories(lock);
    std::ostringstream errors;
    EXPECT_TRUE(Besttimes::cleared("level_so", 20000, errors).new_best);
    EXPECT_TRUE(Besttimes::cleared("level_so", 10000, errors).new_best);
    Besttimes::finish(errors);
    EXPECT_EQ(errors.str(),
              "drennik: " + lock + " is left as it is (" + c.why + "), best times are not kept this run\n");
    EXPECT_FALSE(std::filesystem::exists(times));
    EXPECT_FALSE(std::filesystem::exists(place + "/elsewhere"));
  }
}
