// settings_test.cpp: the settings file as the player writes it by hand and as the game writes it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/settings_file.h"
#include "base/config.h"
#include "base/userfiles.h"
#include "support/player_files.h"

using drennik::Config;
using drennik::Settingsfile;
using drennik::Userfiles;

namespace {

// Checks the settings code at two levels. The plain tests hand text straight to parse, bytes and
// read_sensitivity and compare the values and the messages. The KeptSettings tests put a real file
// in a scratch folder, let start carry it into Config, press a key through keep_mouse_reverse or
// keep_sound, and compare the whole file afterwards. Config belongs to the process and not to a
// test, so start runs before Config is read and changed values are put back at the end. Messages
// go into a string stream, which shows their wording and how often they come.
const std::string written_defaults =
    "# drennik settings: on or off; sensitivity in degrees per 100 pixels of mouse motion\n"
    "invert_mouse = off\n"
    "sound = on\n"
    "sensitivity = 20\n";

TEST(Settingsfile, LinesAsAPersonWritesThem) {
  struct Case {
    const char* bytes;
    bool invert_mouse, sound;
    double sensitivity;
    const char* errors;
  };
  const Case cases[] = {
      {"", false, true, 20, ""},
      {"invert_mouse = on\nsound = off\nsensitivity = 35.5\n", true, false, 35.5, ""},
      {"  sound=no\r\n\t invert_mouse =yes \n", true, false, 20, ""},
      {"sensitivity = 0.125", false, true, 0.125, ""},
      {"# a comment\n\n   \n# sound = off\n", false, true, 20, ""},
      {"sound = off\nsound = on\n", false, true, 20, ""},
      // A value's case is the writer's, and a comment may follow it.
      {"invert_mouse = ON\nsound = Off\n", true, false, 20, ""},
      {"sound = off  # too loud at night\nsensitivity = 12.5#mine\n", false, false, 12.5, ""},
      // Each line that says nothing the game knows costs one line and leaves the rest read.
      {"volume = 11\nsound = off\n", false, false, 20, "drennik: settings:1: line skipped: volume = 11\n"},
      {"invert_mouse = maybe\nsensitivity =\n= on\nsound off\n", false, true, 20,
       "drennik: settings:1: line skipped: invert_mouse = maybe\n"
       "drennik: settings:2: line skipped: sensitivity =\n"
       "drennik: settings:3: line skipped: = on\n"
       "drennik: settings:4: line skipped: sound off\n"},
      {"sensitivity = 0\nsensitivity = -5\nsensitivity = 1000.5\nsensitivity = 1e3\nsensitivity = 2.0001\n",
       false, true, 20,
       "drennik: settings:1: line skipped: sensitivity = 0\n"
       "drennik: settings:2: line skipped: sensitivity = -5\n"
       "drennik: settings:3: line skipped: sensitivity = 1000.5\n"
       "drennik: settings:4: line skipped: sensitivity = 1e3\n"
       "drennik: settings:5: line skipped: sensitivity = 2.0001\n"},
      // Binary damage is quoted short and printable.
      {"\x01\x02sound\x7f\xff\n", false, true, 20, "drennik: settings:1: line skipped: ??sound??\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream errors;
    const Settingsfile s = Settingsfile::parse(c.bytes, "settings", errors);
    EXPECT_EQ(s.invert_mouse, c.invert_mouse) << c.bytes;
    EXPECT_EQ(s.sound, c.sound) << c.bytes;
    EXPECT_EQ(s.sensitivity, c.sensitivity) << c.bytes;
    EXPECT_EQ(errors.str(), c.errors) << c.bytes;
  }
}

TEST(Settingsfile, ALongDamagedLineIsQuotedShort) {
  std::ostringstream errors;
  Settingsfile::parse(std::string(5000, 'x') + "\n", "f", errors);
  // Of the 5000 bytes 60 are quoted, with no mark that the rest was cut.
  EXPECT_EQ(errors.str(), "drennik: f:1: line skipped: " + std::string(60, 'x') + "\n");
}

TEST(Settingsfile, WrittenBytesReadBackTheSame) {
  EXPECT_EQ(Settingsfile().bytes(), written_defaults);
  Settingsfile changed;
  changed.invert_mouse = true;
  changed.sound = false;
  changed.sensitivity = 7.25;
  // Here the whole text is compared before it is read back, because a mistake shared by writer and
  // reader would survive the round trip unseen.
  EXPECT_EQ(changed.bytes(),
            "# drennik settings: on or off; sensitivity in degrees per 100 pixels of mouse motion\n"
            "invert_mouse = on\nsound = off\nsensitivity = 7.25\n");
  std::ostringstream errors;
  const Settingsfile back = Settingsfile::parse(changed.bytes(), "f", errors);
  EXPECT_EQ(errors.str(), "");
  EXPECT_TRUE(back.invert_mouse);
  EXPECT_FALSE(back.sound);
  EXPECT_EQ(back.sensitivity, 7.25);
}

TEST(Settingsfile, SensitivityIsAPlainPositiveNumberUpTo1000) {
  struct Case {
    const char* text;
    bool read;
    double value;
  };
  // The upper limit itself is taken (1000) and the next thousandth is not (1000.001). At the lower
  // end 0.001 passes while 0 and 0.0004 fail. Leading zeros do not make a number octal, so 007 is
  // 7. A leading blank is refused here, although parse accepts blanks around a value.
  const Case cases[] = {
      {"20", true, 20},    {"1000", true, 1000}, {"0.001", true, 0.001}, {"12.5", true, 12.5},
      {"007", true, 7},    {"0", false, 0},      {"0.0004", false, 0},   {"1000.001", false, 0},
      {"-3", false, 0},    {"+3", false, 0},     {"5.", false, 0},       {".5", false, 0},
      {"", false, 0},      {"1,5", false, 0},    {"ten", false, 0},      {"99999999999999999999", false, 0},
      {"1.2.3", false, 0}, {" 5", false, 0},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(Settingsfile::read_sensitivity(c.text, value), c.read) << c.text;
    if (c.read) {
      // The comparison is exact. 0.001 has no exact binary form, so the reader must arrive at the
      // very double the compiler makes of the literal. After a refusal value is not looked at, and
      // the 0 in those rows is only a filler.
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The run's settings against a real file under a scratch XDG_CONFIG_HOME.
class KeptSettings : public playerfiles::Scratch {
 protected:
  KeptSettings() : Scratch("XDG_CONFIG_HOME", "settings") {}
  // The keys and start leave their values in Config, where the next test would find them, so the
  // three that these tests change most are set back to the defaults. This override replaces the
  // one in Scratch, which therefore has to be called by hand.
  void TearDown() override {
    Config::set_mouse_reverse(false);
    Config::set_sensitivity(20);
    Config::set_start_silent(false);
    Scratch::TearDown();
  }
};

TEST_F(KeptSettings, AMissingFileIsTheDefaultsAndIsNotMadeUntilSomethingChanges) {
  std::ostringstream errors;
  // A first argument of 0 means that no sensitivity came from the command line, so the file's
  // value or the default stands.
  Settingsfile::start(0, errors);
  // mouse_reverse is a sign and not a flag: 1 is the normal direction, -1 the inverted one.
  EXPECT_EQ(Config::mouse_reverse(), 1);
  EXPECT_EQ(Config::sensitivity(), 20);
  EXPECT_FALSE(Config::start_silent());
  EXPECT_FALSE(std::filesystem::exists(home + "/drennik"));
  // The first change makes the folder and a complete file, with the comment line and the defaults
  // of the other keys. An existing file, even an empty one, only gets the line of the changed key.
  Settingsfile::keep_mouse_reverse(true, errors);
  EXPECT_EQ(file(),
            "# drennik settings: on or off; sensitivity in degrees per 100 pixels of mouse motion\n"
            "invert_mouse = on\nsound = on\nsensitivity = 20\n");
  // The folder made for it is the player's own.
  EXPECT_EQ(folder_permissions(), std::filesystem::perms::owner_all);
  EXPECT_EQ(errors.str(), "");
}

TEST_F(KeptSettings, TheFileReachesTheRunAndAKeyChangesOnlyItsOwnLine) {
  // The keys stand in another order than the game writes them, so a file written afresh from the
  // values would show in the comparisons below.
  write("sound = off\ninvert_mouse = on\nsensitivity = 40\n");
  std::ostringstream errors;
  Settingsfile::start(0, errors);
  EXPECT_EQ(Config::mouse_reverse(), -1);
  EXPECT_EQ(Config::sensitivity(), 40);
  // start_silent is the opposite of the file's sound: off in the file gives true here.
  EXPECT_TRUE(Config::start_silent());
  // A run without sound (-noaudio) that turns the mouse back keeps the file's sound as it was.
  Settingsfile::keep_mouse_reverse(false, errors);
  EXPECT_EQ(file(), "sound = off\ninvert_mouse = off\nsensitivity = 40\n");
  Settingsfile::keep_sound(true, errors);
  EXPECT_EQ(file(), "sound = on\ninvert_mouse = off\nsensitivity = 40\n");
  EXPECT_EQ(errors.str(), "");
}

// The depth cue is on unless the file turns it off; a key that writes the file keeps it off.
TEST_F(KeptSettings, DepthCueOffIsReadAndKept) {
  struct Case {
    const char* file;
    bool cue;
  };
  const Case cases[] = {
      {"", true}, {"depth_cue = off\n", false}, {"depth_cue = on\n", true}, {"depth_cue = no\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file);
    std::ostringstream errors;
    Settingsfile::start(0, errors);
    EXPECT_EQ(Config::depth_cue(), c.cue);
    Settingsfile::keep_sound(false, errors);
    // None of these files has a sound line, so one is added at the end. The line before it keeps
    // its spelling: "no" is not turned into "off".
    EXPECT_EQ(file(), std::string(c.file) + "sound = off\n");
    EXPECT_EQ(errors.str(), "");
  }
  // The fixture does not put the depth cue back, and the last case leaves it off.
  Config::set_depth_cue(true);
}

// The rules are today's unless the file names the classic ones; a word the game does not know costs
// its line and plays by today's.
TEST_F(KeptSettings, ClassicRulesAreReadFromTheFile) {
  struct Case {
    const char* file;
    bool classic;
    bool skipped;
  };
  const Case cases[] = {{"", false, false},
                        {"rules = classic\n", true, false},
                        {"rules = standard\n", false, false},
                        {"rules = old\n", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file);
    std::ostringstream errors;
    Settingsfile::start(0, errors);
    EXPECT_EQ(Config::classic_rules(), c.classic);
    EXPECT_EQ(errors.str(), c.skipped ? "drennik: " + path + ":1: line skipped: rules = old\n" : "");
    Settingsfile::keep_sound(false, errors);
    EXPECT_EQ(file(), std::string(c.file) + "sound = off\n");
  }
  Config::set_classic_rules(false);
}

TEST_F(KeptSettings, TheCommandLineSensitivityWinsAndIsKept) {
  write("sensitivity = 40\ninvert_mouse = on\n");
  std::ostringstream errors;
  Settingsfile::start(12.5, errors);
  EXPECT_EQ(Config::sensitivity(), 12.5);
  EXPECT_EQ(Config::mouse_reverse(), -1);
  // start writes the new sensitivity by itself, with no key pressed: 40 becomes 12.5 in its place
  // and the mouse line stays.
  EXPECT_EQ(file(), "sensitivity = 12.5\ninvert_mouse = on\n");
}

TEST_F(KeptSettings, ADamagedLineCostsALineAndStaysInItsPlace) {
  write("invert_mouse = on\nthis is no setting\n");
  std::ostringstream errors;
  Settingsfile::start(0, errors);
  // start names the file by its full path in the messages, and the line number counts from 1.
  EXPECT_EQ(errors.str(), "drennik: " + path + ":2: line skipped: this is no setting\n");
  EXPECT_EQ(Config::mouse_reverse(), -1);
  Settingsfile::keep_sound(false, errors);
  EXPECT_EQ(file(), "invert_mouse = on\nthis is no setting\nsound = off\n");
}

// A write changes the line of its key and nothing else: comments, keys of another version, damage
// and the order of the lines stay as the player left them.
TEST_F(KeptSettings, AWriteChangesOnlyItsKeysLine) {
  struct Case {
    const char* before;
    const char* after;  // once the mouse is turned (r)
  } const cases[] = {
      {"# mine\nvolume = 11\n\nsound = off\n", "# mine\nvolume = 11\n\nsound = off\ninvert_mouse = on\n"},
      {"invert_mouse = off\n# invert_mouse = off\nsound = on",
       "invert_mouse = on\n# invert_mouse = off\nsound = on"},
      {"  invert_mouse =maybe\r\nsensitivity = 3\n", "invert_mouse = on\nsensitivity = 3\n"},
      {"invert_mouse = off\ninvert_mouse = no\n", "invert_mouse = on\ninvert_mouse = on\n"},
      {"invert_mouse = Off   # as on the old mouse\r\n", "invert_mouse = on   # as on the old mouse\n"},
      {"invert_mouse = off #", "invert_mouse = on #\n"},
      {"", "invert_mouse = on\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    write(c.before);
    std::ostringstream errors;
    Settingsfile::start(0, errors);
    Settingsfile::keep_mouse_reverse(true, errors);
    EXPECT_EQ(file(), c.after);
  }
}

// The file kept in a dotfile folder and linked into the settings folder: the file it leads to
// changes and the link stays.
TEST_F(KeptSettings, ALinkOfThePlayersIsFollowedAndStays) {
  std::filesystem::create_directories(home + "/dotfiles");
  std::filesystem::create_directories(home + "/drennik");
  std::ofstream(home + "/dotfiles/drennik") << "# kept in git\nsound = off\n";
  // A relative link is resolved from the folder it lies in, here home/drennik, so ".." leads back
  // to home and on to dotfiles.
  std::filesystem::create_symlink("../dotfiles/drennik", path);
  std::ostringstream errors;
  Settingsfile::start(0, errors);
  EXPECT_TRUE(Config::start_silent());
  Settingsfile::keep_sound(true, errors);
  // Renaming a new file over path would put a plain file in place of the link, and the dotfile
  // would keep its old bytes.
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(playerfiles::bytes_of(home + "/dotfiles/drennik"), "# kept in git\nsound = on\n");
  EXPECT_EQ(errors.str(), "");
}

TEST_F(KeptSettings, AFolderThatCannotBeMadeCostsOneLineForTheWholeRun) {
  // A plain file where the folder should be stops root as well as anyone.
  std::ofstream(home + "/drennik") << "in the way";
  std::ostringstream errors;
  Settingsfile::start(0, errors);
  // A folder that is blocked counts as a missing file while reading, so nothing is said until a
  // key tries to write.
  EXPECT_EQ(errors.str(), "");
  Settingsfile::keep_mouse_reverse(true, errors);
  Settingsfile::keep_sound(false, errors);
  Settingsfile::keep_mouse_reverse(false, errors);
  // Three key presses give one line, the one from the first attempt.
  EXPECT_EQ(errors.str(),
            "drennik: cannot write " + path + " (its folder cannot be made), settings are not kept\n");
}

// The player's permissions stay: a private file is rewritten private, and one made read-only is left
// as it is, with one line for the run.
TEST_F(KeptSettings, ThePlayersPermissionsStay) {
  struct Case {
    std::filesystem::perms perms;
    bool written;
  };
  using std::filesystem::perms;
  const Case cases[] = {{perms::owner_read | perms::owner_write, true},
                        {perms::owner_read | perms::owner_write | perms::group_read, true},
                        {perms::owner_read | perms::group_read | perms::others_read, false},
                        {perms::owner_read, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.perms));
    write("sound = off\n");
    std::filesystem::permissions(path, c.perms);
    std::ostringstream errors;
    Settingsfile::start(0, errors);
    Settingsfile::keep_mouse_reverse(true, errors);
    Settingsfile::keep_sound(true, errors);
    EXPECT_EQ(file(), c.written ? "sound = on\ninvert_mouse = on\n" : "sound = off\n");
    EXPECT_EQ(std::filesystem::status(path).permissions() & perms::all, c.perms);
    EXPECT_EQ(
        errors.str(),
        c.written ? "" : "drennik: cannot write " + path + " (it is read-only), settings are not kept\n");
    std::filesystem::permissions(path, perms::owner_all);
  }
}

TEST_F(KeptSettings, ARunPlayedBackWritesNothing) {
  write("sensitivity = 40\n");
  // This has to come before start, which would otherwise write the 10 into the file at once.
  Config::set_writes_files(false);
  std::ostringstream errors;
  Settingsfile::start(10, errors);
  // The command line still reaches the run; only the file keeps its 40.
  EXPECT_EQ(Config::sensitivity(), 10);
  Settingsfile::keep_mouse_reverse(true, errors);
  Settingsfile::keep_sound(false, errors);
  EXPECT_EQ(file(), "sensitivity = 40\n");
  EXPECT_EQ(errors.str(), "");
}

// A file that is there but cannot be read is the player's all the same: one line, the defaults,
// and no key written over it.
TEST_F(KeptSettings, AFileThatCannotBeReadIsToldAndNeverWrittenOver) {
  // The first line is a good setting, so a reader that used the beginning of the file would invert
  // the mouse and fail the check for 1 below.
  const std::string big = "invert_mouse = on\n" + std::string(100000, '#') + "\n";
  for (const playerfiles::Unreadable& kind : playerfiles::unreadable_files) {
    SCOPED_TRACE(kind.name);
    // A kind for which make_unreadable returns false is passed over and does not fail the test.
    if (!playerfiles::make_unreadable(kind, path, big)) continue;
    std::ostringstream errors;
    Settingsfile::start(0, errors);
    EXPECT_EQ(Config::mouse_reverse(), 1);
    Settingsfile::keep_mouse_reverse(true, errors);
    Settingsfile::keep_sound(false, errors);
    // start and the two keys together give this one line.
    EXPECT_EQ(errors.str(),
              "drennik: " + path + " is left as it is (" + kind.why + "), settings are not kept\n");
    playerfiles::expect_untouched(kind, path, big);
  }
}

// Neither HOME nor the XDG folders name a folder: one line, and nothing is made anywhere.
TEST(Settingsfile, WithoutAHomeNothingIsKept) {
  // mkdtemp writes the name it chose over the X's, so this must be an array of its own and not a
  // pointer to a literal.
  char pattern[] = "/tmp/drennik_homeless_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // A path built from an empty or relative home would land in the working directory, so the test
  // moves into an empty folder where any such file would show.
  ASSERT_EQ(chdir(pattern), 0);
  // A relative HOME counts as none. In the last case XDG_DATA_HOME does name a folder, so the
  // message speaks of the settings alone and leaves out the best times.
  struct Case {
    const char* home;
    const char* data;
    const char* told;
  } const cases[] = {
      {"", "",
       "neither HOME nor XDG_CONFIG_HOME and XDG_DATA_HOME name a folder, so settings and best times are not "
       "kept"},
      {"relative/home", "",
       "neither HOME nor XDG_CONFIG_HOME and XDG_DATA_HOME name a folder, so settings and best times are not "
       "kept"},
      {"", "/nowhere/data", "neither HOME nor XDG_CONFIG_HOME names a folder, so settings are not kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home);
    playerfiles::Variable home("HOME", c.home);
    playerfiles::Variable config("XDG_CONFIG_HOME", "");
    playerfiles::Variable data("XDG_DATA_HOME", c.data);
    // With writing switched off the keys would stay silent for that reason, and the message about
    // the missing home could not be tested.
    Config::set_writes_files(true);
    std::ostringstream errors;
    Settingsfile::start(0, errors);
    Settingsfile::keep_mouse_reverse(true, errors);
    EXPECT_EQ(errors.str(), std::string("drennik: ") + c.told + "\n");
    EXPECT_EQ(Userfiles::config("settings"), "");
  }
  // This test has no fixture to undo what keep_mouse_reverse set.
  Config::set_mouse_reverse(false);
  EXPECT_TRUE(std::filesystem::is_empty(pattern));
  // The working directory is the folder about to be removed, so the way back comes first.
  ASSERT_EQ(chdir(previous), 0);
  std::filesystem::remove_all(pattern);
}

}  // namespace
