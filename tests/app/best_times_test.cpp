// best_times_test.cpp: the best-times file as the game writes it, what it makes of a damaged or
// foreign one, and the line the level-cleared screen shows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/best_times.h"
#include "base/config.h"
#include "present/cleared_time.h"
#include "support/player_files.h"

using drennik::Besttimes;
using drennik::Clearedtime;
using drennik::Config;

namespace {

const std::string header = "# drennik best times: seconds of play to clear each level\n";

TEST(Besttimes, ReadsOnlyItsOwnWholeFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ours;
    unsigned easy1, stair;  // 0: not in the times
  };
  const Case cases[] = {
      {"header alone", header, true, 0, 0},
      {"two levels", header + "level_easy1 = 12.5\nlevel_stair = 61.007\n", true, 12500, 61007},
      {"spaces as a person types them", header + "  level_stair=3 \n", true, 0, 3000},
      {"empty", "", false, 0, 0},
      {"no header", "level_easy1 = 12.5\n", false, 0, 0},
      {"someone else's header", "# times\nlevel_easy1 = 12.5\n", false, 0, 0},
      {"a blank line", header + "level_easy1 = 12.5\n\n", false, 0, 0},
      {"a level twice", header + "level_easy1 = 12.5\nlevel_easy1 = 10\n", false, 0, 0},
      {"a time with four decimals", header + "level_easy1 = 12.5001\n", false, 0, 0},
      {"a time of nothing", header + "level_easy1 = 0\n", false, 0, 0},
      {"a time over a day", header + "level_easy1 = 86400.001\n", false, 0, 0},
      {"a negative time", header + "level_easy1 = -4\n", false, 0, 0},
      {"a name with a slash", header + "../level_easy1 = 4\n", false, 0, 0},
      {"cut in its last line", header + "level_easy1 = 12.5\nlevel_st", false, 0, 0},
      {"binary", header + std::string("\0\xff\x01=", 4) + "\n", false, 0, 0},
      {"another program's text", "[times]\nbest=4\n", false, 0, 0},
  };
  for (const Case& c : cases) {
    Besttimes times;
    times.best["left over"] = 1;
    EXPECT_EQ(Besttimes::parse(c.bytes, times), c.ours) << c.name;
    const auto at = [&times](const char* level) {
      const auto found = times.best.find(level);
      return found == times.best.end() ? 0u : found->second;
    };
    EXPECT_EQ(at("level_easy1"), c.easy1) << c.name;
    EXPECT_EQ(at("level_stair"), c.stair) << c.name;
    EXPECT_EQ(times.best.size(), static_cast<size_t>((c.easy1 != 0) + (c.stair != 0))) << c.name;
  }
}

TEST(Besttimes, WrittenInOrderOfNameAndReadBackTheSame) {
  Besttimes times;
  times.best = {{"level_so", 117300}, {"level_easy1", 2143}, {"level_atrium", 60000}};
  const std::string bytes = times.bytes();
  EXPECT_EQ(bytes, header + "level_atrium = 60\nlevel_easy1 = 2.143\nlevel_so = 117.3\n");
  Besttimes back;
  ASSERT_TRUE(Besttimes::parse(bytes, back));
  EXPECT_EQ(back.best, times.best);
}

TEST(Clearedtime, SaysThisRunsTimeAndTheBest) {
  struct Case {
    unsigned ms, previous_ms;
    bool new_best;
    const char* text;
  };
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
      {"level_easy1", 2143, 0, true, header + "level_easy1 = 2.143\nlevel_stair = 41.25\n"},
      {"level_stair", 41250, 41250, false, header + "level_easy1 = 2.143\nlevel_stair = 41.25\n"},
      {"level_stair", 39999, 41250, true, header + "level_easy1 = 2.143\nlevel_stair = 39.999\n"},
      {"level_easy1", 0, 2143, true, header + "level_easy1 = 0.001\nlevel_stair = 39.999\n"},
  };
  for (const Step& s : steps) {
    std::ostringstream errors;
    const Besttimes::Clear clear = Besttimes::record(s.level, s.ms, errors);
    SCOPED_TRACE(std::string(s.level) + " " + std::to_string(s.ms));
    EXPECT_EQ(clear.ms, s.ms > 0 ? s.ms : 1u);
    EXPECT_EQ(clear.previous_ms, s.previous_ms);
    EXPECT_EQ(clear.new_best, s.new_best);
    EXPECT_EQ(file(), s.file);
    EXPECT_EQ(errors.str(), "");
  }
  EXPECT_EQ(folder_permissions(), std::filesystem::perms::owner_all);
}

TEST_F(Clears, ADamagedOrForeignFileIsIgnoredAndReplaced) {
  const std::string damaged[] = {
      header + "level_stair = 10\nlevel_so = soon\n",
      "some other program's notes\n",
      std::string(100000, 'x'),
  };
  for (const std::string& bytes : damaged) {
    write(bytes);
    std::ostringstream errors;
    const Besttimes::Clear clear = Besttimes::record("level_stair", 20000, errors);
    EXPECT_TRUE(clear.new_best);
    EXPECT_EQ(clear.previous_ms, 0u);
    EXPECT_EQ(file(), header + "level_stair = 20\n");
    EXPECT_EQ(errors.str(), "drennik: " + path + " holds no best times of this game; it is written anew\n");
  }
}

TEST_F(Clears, AFolderThatCannotBeMadeCostsOneLineAndTheScreenStillTells) {
  std::ofstream(home + "/drennik") << "in the way";
  std::ostringstream errors;
  EXPECT_TRUE(Besttimes::record("level_so", 90000, errors).new_best);
  EXPECT_TRUE(Besttimes::record("level_so", 80000, errors).new_best);
  EXPECT_EQ(errors.str(),
            "drennik: cannot write " + path + " (its folder cannot be made), best times are not kept\n");
}

TEST_F(Clears, ARunPlayedBackReadsTheBestButWritesNothing) {
  write(header + "level_rooms = 30\n");
  Config::set_keeps_records(false);
  std::ostringstream errors;
  const Besttimes::Clear faster = Besttimes::record("level_rooms", 20000, errors);
  EXPECT_TRUE(faster.new_best);
  EXPECT_EQ(faster.previous_ms, 30000u);
  EXPECT_FALSE(Besttimes::record("level_rooms", 40000, errors).new_best);
  EXPECT_TRUE(Besttimes::record("level_easy2", 40000, errors).new_best);
  EXPECT_EQ(file(), header + "level_rooms = 30\n");
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
