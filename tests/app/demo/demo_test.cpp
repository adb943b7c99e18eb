// demo_test.cpp: demo files byte by byte: what the recorder writes, what the reader takes back,
// and the exact reason it gives for every damaged or foreign file; what a cut-off file still holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/demo/demo.h"
#include "app/demo/demo_state.h"
#include "app/demo/demo_writer.h"
#include "present/particles.h"
#include "support/dir_listing.h"
#include "support/file_bytes.h"

using drennik::Demo;
using drennik::Demoevent;
using drennik::Demopass;
using drennik::Demowriter;
using drennik::Particle;
using drennik::Particles;
using testdir::read_file;
using testdir::write_file;

namespace {

// Fixture that gives each test its own directory under /tmp, so files such as run.demo and
// run.demo.part left by one test can never be seen by another.
class DemoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array; a
    // pointer to the literal would not do.
    char name[] = "/tmp/drennik_demo_XXXXXX";
    // A fatal failure here leaves SetUp at once, and gtest then skips the test's body, so no test
    // runs with an empty dir.
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  // Recursive, because a test may leave several files behind, both a finished demo and a .part
  // one.
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf " + dir).c_str()), 0); }
  std::string dir;
};

// The header of a run recorded before the rules could be chosen, and as the writer puts it now.
const char* const older_header_lines =
    "drennik demo 1\n"
    "game 1.1\n"
    "level 3\n"
    "seed 4000000000\n"
    "window 640 480\n"
    "invert 1\n"
    "sensitivity 12.5\n";
// Eight lines, where the older header has seven. It must stay defined above sample, which is built
// from it when the program starts.
const std::string header_lines = std::string(older_header_lines) + "rules standard\n";

// A run of three passes: a click and a turn, then the pad's pause button with its right stick pushed
// left and a little down, then Escape; every kind of event once.
const std::string sample = header_lines +
                           "B 1 320 240\n"
                           "m 1 330 236 10 -4\n"
                           "f 171 171 0\n"
                           "J 7\n"
                           "f 16 187 16 -32768 9000\n"
                           "a 1 2\n"
                           "r 800 600\n"
                           "x\n"
                           "k 119 0 0\n"
                           "b 1 1 65535\n"
                           "K 27 4096 27\n"
                           "j 7\n"
                           "f 4294 4481 255\n"
                           "q\n"
                           "end level 3 state 6 pos 0x1.4p+5 0x1p+0 0x0p+0 view 0x0p+0 0x1p+0 0x0p+0\n";

// The header of header_lines as a Demo: opening a writer with it has to give exactly that text.
// The rules are left at their default, which comes out as "rules standard".
Demo sample_header() {
  Demo header;
  header.game_version = "1.1";
  header.level = 3;
  // Above 2147483647, so the seed only survives if it is written and read as an unsigned 32-bit
  // number.
  header.seed = 4000000000u;
  header.width = 640;
  header.height = 480;
  header.invert = true;
  // Sensitivity is held in thousandths: 12500 here stands in the file as 12.5.
  header.sensitivity = 12500;
  return header;
}

// Fills value from slot 0 in the order the numbers stand on the event's line; slots not given keep
// what Demoevent starts them with. The caller must give no more values than the array holds;
// MOTION's five are the most used here.
Demoevent event(Demoevent::Kind kind, std::initializer_list<int> values) {
  Demoevent e;
  e.kind = kind;
  int i = 0;
  for (int v : values) e.value[i++] = v;
  return e;
}

// A pass that ends in a frame. Its first and count are not set here: the writer is handed the
// events one by one, and the reader's test checks those two against its own tables. With both look
// values 0 the frame's line carries three numbers ("f 171 171 0"), otherwise five ("f 16 187 16
// -32768 9000").
Demopass frame(unsigned ms, unsigned clock, unsigned held, int look_x = 0, int look_y = 0) {
  Demopass pass;
  pass.framed = true;
  pass.tick_ms = ms;
  pass.clock = clock;
  pass.held = held;
  pass.look_x = look_x;
  pass.look_y = look_y;
  return pass;
}

// Feeds the writer the events and frames of sample in file order and looks at the disk between the
// steps, so it pins both the bytes and the moment at which they arrive.
TEST_F(DemoFile, WriterMakesTheseBytes) {
  const std::string path = dir + "/run.demo";
  Demowriter writer;
  std::string why;
  ASSERT_TRUE(writer.open(path, sample_header(), why)) << why;
  // The header is on disk at once, the frames once a second of the wall clock has passed since.
  EXPECT_EQ(read_file(path + ".part"), header_lines);
  writer.event(event(Demoevent::BUTTON_DOWN, {1, 320, 240}));
  writer.event(event(Demoevent::MOTION, {1, 330, 236, 10, -4}));
  // The second argument is the wall clock in milliseconds. At 1000 a full second has gone by, so
  // this frame and the two events before it reach the file.
  EXPECT_TRUE(writer.frame(frame(171, 171, 0), 1000));
  // Everything before the pad button's line, that is up to and including the newline of the first
  // frame.
  const std::string first_second = sample.substr(0, sample.find("J 7"));
  EXPECT_EQ(read_file(path + ".part"), first_second);
  writer.event(event(Demoevent::PAD_DOWN, {7}));
  // 1999 is 999 ms after the last write at 1000, one short of a second, so this frame is held
  // back.
  EXPECT_TRUE(writer.frame(frame(16, 187, 16, -32768, 9000), 1999));
  writer.event(event(Demoevent::ACTIVE, {1, 2}));
  writer.event(event(Demoevent::RESIZE, {800, 600}));
  writer.event(event(Demoevent::EXPOSE, {}));
  writer.event(event(Demoevent::KEY_UP, {119, 0, 0}));
  writer.event(event(Demoevent::BUTTON_UP, {1, 1, 65535}));
  writer.event(event(Demoevent::KEY_DOWN, {27, 4096, 27}));
  writer.event(event(Demoevent::PAD_UP, {7}));
  EXPECT_TRUE(writer.frame(frame(4294, 4481, 255), 1999));
  writer.event(event(Demoevent::QUIT, {}));
  // Neither the two frames given at 1999 nor the quit after them may have reached the disk yet.
  EXPECT_EQ(read_file(path + ".part"), first_second);
  // Nothing is in place before the run has ended.
  EXPECT_EQ(access(path.c_str(), F_OK), -1);
  // Finishing has to write out all that was held back, the quit without a frame of its own
  // included, then the end line, and put the file in its place under the final name.
  ASSERT_TRUE(writer.finish("level 3 state 6 pos 0x1.4p+5 0x1p+0 0x0p+0 view 0x0p+0 0x1p+0 0x0p+0"));
  EXPECT_EQ(read_file(path), sample);
  EXPECT_EQ(access((path + ".part").c_str(), F_OK), -1);
}

// A run says which rules it was played by; one from before they could be chosen was played by the
// rules as first built.
TEST_F(DemoFile, TheRulesComeFromTheHeader) {
  // The same for all cases, so that only the header can make a difference.
  const std::string body = "f 16 16 0\nend level 3\n";
  struct Case {
    std::string header;
    bool classic;
  };
  const Case cases[] = {{older_header_lines, true},
                        {std::string(older_header_lines) + "rules classic\n", true},
                        {header_lines, false}};
  for (const Case& c : cases) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.parse(c.header + body, error)) << error;
    EXPECT_EQ(demo.classic, c.classic) << c.header;
    EXPECT_EQ(demo.passes.size(), 1u);
    // Written out again, the header is the file's own, with its rules line or without.
    EXPECT_EQ(demo.header_text(), c.header);
  }
}

// Parses the very text the writer's test produces, so the two tests hold writer and reader to one
// format.
TEST_F(DemoFile, ReaderTakesBackEveryField) {
  Demo demo;
  std::string error;
  ASSERT_TRUE(demo.parse(sample, error)) << error;
  EXPECT_EQ(demo.game_version, "1.1");
  EXPECT_EQ(demo.level, 3);
  EXPECT_EQ(demo.seed, 4000000000u);
  EXPECT_EQ(demo.width, 640);
  EXPECT_EQ(demo.height, 480);
  EXPECT_TRUE(demo.invert);
  EXPECT_EQ(demo.sensitivity, 12500u);
  EXPECT_EQ(demo.final_line, "level 3 state 6 pos 0x1.4p+5 0x1p+0 0x0p+0 view 0x0p+0 0x1p+0 0x0p+0");

  // first, count, framed, tick, clock, held, the right stick
  const Demopass want[] = {frame(171, 171, 0), frame(16, 187, 16, -32768, 9000), frame(4294, 4481, 255),
                           Demopass()};
  // Events of all passes lie in one list; first is a pass's index into it and count its share. The
  // passes take 2, 1, 7 and 1 events, so they begin at 0, 2, 3 and 10 and make 11 in all. The last
  // pass holds only the quit and has no frame.
  const unsigned firsts[] = {0, 2, 3, 10};
  const unsigned counts[] = {2, 1, 7, 1};
  // Fatal on a mismatch, since the loop below indexes four passes.
  ASSERT_EQ(demo.passes.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(demo.passes[i].first, firsts[i]) << "pass " << i;
    EXPECT_EQ(demo.passes[i].count, counts[i]) << "pass " << i;
    EXPECT_EQ(demo.passes[i].framed, want[i].framed) << "pass " << i;
    EXPECT_EQ(demo.passes[i].tick_ms, want[i].tick_ms) << "pass " << i;
    EXPECT_EQ(demo.passes[i].clock, want[i].clock) << "pass " << i;
    EXPECT_EQ(demo.passes[i].held, want[i].held) << "pass " << i;
    EXPECT_EQ(demo.passes[i].look_x, want[i].look_x) << "pass " << i;
    EXPECT_EQ(demo.passes[i].look_y, want[i].look_y) << "pass " << i;
  }
  ASSERT_EQ(demo.events.size(), 11u);
  // An event's kind has the value of the letter that opens its line, so the kinds can be compared
  // with a string of those letters in file order.
  const char kinds[] = "BmJarxkbKjq";
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(demo.events[i].kind, kinds[i]) << "event " << i;
  // Slots 3 and 4 of a motion are the last two numbers of its line, "m 1 330 236 10 -4".
  EXPECT_EQ(demo.events[1].value[3], 10);
  EXPECT_EQ(demo.events[1].value[4], -4);
  EXPECT_EQ(demo.events[2].value[0], 7);
  EXPECT_EQ(demo.events[8].value[1], 4096);
  EXPECT_EQ(demo.events[7].value[2], 65535);
}

// Level 0 marks a run on the player's own level file. Its header then also carries the file's
// name, the start and the whole tree, so the demo can be read without that file.
TEST_F(DemoFile, ARunOnALevelOfOnesOwnKeepsTheLevel) {
  Demo recorded;
  recorded.game_version = "1.1";
  recorded.level = 0;
  // The newline would split the header's line in two; it is written as a question mark, and the
  // name is read back in that form.
  recorded.own_name = "my\nodd level.lvl";
  recorded.own_start = C3_tpl<float>(23.8332f, 0.1f, 79.99999f);
  // Nine bytes, which come out as the eighteen hex digits looked for below.
  recorded.own_tree = std::string("\x01\x03\x02\x02\x02\x02\x02\x02\x03", 9);
  const std::string header = recorded.header_text();
  EXPECT_NE(header.find("\nlevel 0\n"), std::string::npos);
  // The name as one printable line.
  EXPECT_NE(header.find("\nlevelfile my?odd level.lvl\nstart 23.8332005 0.100000001 79.9999924\ntree "),
            std::string::npos);
  // The blank in front is the one after the checksum, so the tree's bytes are pinned here but not
  // the checksum's value.
  EXPECT_NE(header.find(" 010302020202020203\n"), std::string::npos);
  Demo read;
  std::string error;
  // The reader compares the checksum with the tree, so success also shows that writer and reader
  // compute it alike.
  ASSERT_TRUE(read.parse(header + "f 16 16 0\nend level 0\n", error)) << error;
  EXPECT_EQ(read.level, 0);
  EXPECT_EQ(read.own_name, "my?odd level.lvl");
  // Every start back exactly as it was.
  EXPECT_EQ(read.own_start, recorded.own_start);
  EXPECT_EQ(read.own_tree, recorded.own_tree);
}

// Each case is sound up to its one damaged spot and names the exact message expected, so the line
// number in it shows which check refused the file.
TEST_F(DemoFile, DamagedFilesSayWhy) {
  const std::string head = older_header_lines;
  const std::string own_head =
      "drennik demo 1\ngame 1.1\nlevel 0\nseed 0\nwindow 640 480\ninvert 0\nsensitivity 20\n";
  // Closes a case properly, so that a missing end is not a second thing wrong with it. The level
  // here need not match the header's: the reader takes this text as it stands.
  const std::string end = "end level 1\n";
  std::string many_events;
  for (int i = 0; i < 4097; ++i) many_events += "K 110 0 0\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // Several cases rest on each number having one spelling only: 016, +16, -0 and 12.50 are refused
  // although their values would be in range, and so is a resting stick written as 0 0. Others sit
  // one past a limit: 86400001 is a day's 86400000 ms plus one, and 256 is the first value that
  // needs a ninth bit for held keys.
  const Case cases[] = {
      {"empty", "", "not a drennik demo"},
      {"a level file", std::string("\x01\x02\x03\x02\x02", 5), "not a drennik demo"},
      {"another game's demo", "quake demo 1\n", "not a drennik demo"},
      {"a newer format", "drennik demo 2\ngame 1.2\n", "format version 2, this game reads version 1"},
      {"no version", "drennik demo x\n", "line 1: unreadable format version"},
      {"no game version", "drennik demo 1\ngame \n", "line 2: no game version"},
      {"header cut off", "drennik demo 1\ngame 1.1\nlevel 3\n", "cut off in its header"},
      {"cut off after the magic", "drennik demo 1\n", "cut off in its header"},
      {"a field out of order", "drennik demo 1\ngame 1.1\nseed 3\n", "line 3: no readable level"},
      {"level out of range", "drennik demo 1\ngame 1.1\nlevel 100\n", "line 3: no readable level"},
      {"level 0 without its level", own_head + "f 16 16 0\n" + end, "line 8: no readable level file name"},
      {"an own level's start of two numbers", own_head + "levelfile a.lvl\nstart 1 2\n",
       "line 9: no readable start"},
      {"an own level's start and more", own_head + "levelfile a.lvl\nstart 1 2 3 4\n",
       "line 9: no readable start"},
      {"an own level's tree without its checksum", own_head + "levelfile a\nstart 1 2 3\ntree 0103\n",
       "line 10: no readable level tree"},
      {"an own level's tree cut in a byte",
       own_head + "levelfile a\nstart 1 2 3\ntree 0123456789abcdef 010\n", "line 10: no readable level tree"},
      {"an own level's tree not in hex", own_head + "levelfile a\nstart 1 2 3\ntree 0123456789abcdef 0g\n",
       "line 10: no readable level tree"},
      {"an own level's tree changed", own_head + "levelfile a\nstart 1 2 3\ntree 0000000000000000 0103\n",
       "line 10: its level is damaged (the tree's checksum differs)"},
      {"seed past 32 bits", "drennik demo 1\ngame 1.1\nlevel 1\nseed 4294967296\n",
       "line 4: no readable seed"},
      {"window without a height", "drennik demo 1\ngame 1.1\nlevel 1\nseed 0\nwindow 640\n",
       "line 5: no readable window"},
      {"sensitivity of nothing",
       "drennik demo 1\ngame 1.1\nlevel 1\nseed 0\nwindow 640 480\ninvert 0\nsensitivity 0\n",
       "line 7: no readable sensitivity"},
      {"sensitivity past 1000",
       "drennik demo 1\ngame 1.1\nlevel 1\nseed 0\nwindow 640 480\ninvert 0\nsensitivity 1000.001\n",
       "line 7: no readable sensitivity"},
      {"sensitivity written two ways",
       "drennik demo 1\ngame 1.1\nlevel 1\nseed 0\nwindow 640 480\ninvert 0\nsensitivity 12.50\n",
       "line 7: no readable sensitivity"},
      {"sensitivity a word",
       "drennik demo 1\ngame 1.1\nlevel 1\nseed 0\nwindow 640 480\ninvert 0\nsensitivity fast\n",
       "line 7: no readable sensitivity"},
      {"rules of no name", head + "rules new\n" + "f 16 16 0\n" + end, "line 8: no readable rules"},
      {"nothing after the header", head, "cut off before its first frame"},
      {"cut off inside the first frame", head + "f 16 16", "cut off before its first frame"},
      {"cut off after events", head + "K 110 0 0\nK 110 0 0\n", "cut off before its first frame"},
      {"a damaged line before the cut", head + "f 16 16 0\nf 16\n", "line 9: unreadable frame"},
      {"more events than a frame holds", head + many_events + "f 16 16 0\n" + end,
       "line 4104: more than 4096 events in one frame"},
      {"a line of nothing known", head + "z 1\n" + end, "line 8: neither an event nor a frame"},
      {"a blank line", head + "\n" + end, "line 8: neither an event nor a frame"},
      {"frame short of a number", head + "f 16 16\n" + end, "line 8: unreadable frame"},
      {"frame with a sign", head + "f +16 16 0\n" + end, "line 8: unreadable frame"},
      {"frame with a negative tick", head + "f -16 16 0\n" + end, "line 8: unreadable frame"},
      {"frame tick longer than a day", head + "f 86400001 16 0\n" + end, "line 8: unreadable frame"},
      {"held keys beyond eight", head + "f 16 16 256\n" + end, "line 8: unreadable frame"},
      {"a leading zero", head + "f 016 16 0\n" + end, "line 8: unreadable frame"},
      {"minus zero", head + "m 0 1 1 -0 0\n" + end, "line 8: unreadable event"},
      {"two blanks", head + "f 16  16 0\n" + end, "line 8: unreadable frame"},
      {"a trailing blank", head + "f 16 16 0 \n" + end, "line 8: unreadable frame"},
      {"a stick of one axis", head + "f 16 16 0 5\n" + end, "line 8: unreadable frame"},
      {"a stick at rest written out", head + "f 16 16 0 0 0\n" + end, "line 8: unreadable frame"},
      {"a stick beyond 16 bits", head + "f 16 16 0 32768 0\n" + end, "line 8: unreadable frame"},
      {"a stick with a third axis", head + "f 16 16 0 1 2 3\n" + end, "line 8: unreadable frame"},
      {"a pad button past 255", head + "J 256\n" + end, "line 8: unreadable event"},
      {"a pad button let go of nothing", head + "j\n" + end, "line 8: unreadable event"},
      {"key past the last", head + "K 323 0 0\n" + end, "line 8: unreadable event"},
      {"motion beyond 16 bits", head + "m 0 1 1 40000 0\n" + end, "line 8: unreadable event"},
      {"button 0", head + "B 0 1 1\n" + end, "line 8: unreadable event"},
      {"a window of no width", head + "r 0 600\n" + end, "line 8: unreadable event"},
      {"a quit with a number", head + "q 1\n" + end, "line 8: unreadable event"},
      {"an event short of a number", head + "b 1 1\n" + end, "line 8: unreadable event"},
      {"an empty end line", head + "end \n", "line 8: unreadable end line"},
      {"a control byte in the end line", head + "end level\t1\n", "line 8: unreadable end line"},
      {"more after the end", head + end + "f 16 16 0\n", "more after its end line"},
  };
  // Each case gets a fresh Demo and error, and the checks are not fatal, so one run reports every
  // case that fails.
  for (const Case& c : cases) {
    Demo demo;
    std::string error;
    EXPECT_FALSE(demo.parse(c.bytes, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// A pass may hold as many events as a frame can see; the first event past them is refused above.
TEST_F(DemoFile, APassOfAFullQueueIsRead) {
  std::string bytes = header_lines;
  for (int i = 0; i < 4096; ++i) bytes += "K 110 0 0\n";
  bytes += "f 16 16 0\nend level 1\n";
  Demo demo;
  std::string error;
  ASSERT_TRUE(demo.parse(bytes, error)) << error;
  ASSERT_EQ(demo.passes.size(), 1u);
  EXPECT_EQ(demo.passes[0].count, 4096u);
}

// However a good file is cut, what is left is either refused (nothing whole to play) or a cut run of
// exactly the frames the file holds whole, with no events after the last of them.
TEST_F(DemoFile, EveryCutOfAGoodFileKeepsItsWholeFramesOnly) {
  // The uncut run is the yardstick for the passes of every cut one.
  Demo whole;
  std::string error;
  ASSERT_TRUE(whole.parse(sample, error)) << error;
  // The offset just past the first frame's newline, the shortest length that leaves anything to
  // play.
  const std::size_t first_frame_end = sample.find("f 171 171 0\n") + std::string("f 171 171 0\n").size();
  // Tries every length from 0 to one byte short of the whole. That last cut lacks only the newline
  // of the end line, and even so the run has to count as cut.
  for (size_t size = 0; size < sample.size(); ++size) {
    const std::string cut = sample.substr(0, size);
    Demo demo;
    // The string is shared by all rounds; without this a message from an earlier round could
    // satisfy the check for a reason below.
    error.clear();
    const bool read = demo.parse(cut, error);
    ASSERT_EQ(read, size >= first_frame_end) << "cut at " << size << ": " << error;
    if (!read) {
      EXPECT_FALSE(error.empty()) << "cut at " << size;
      continue;
    }
    EXPECT_TRUE(demo.cut) << "cut at " << size;
    EXPECT_EQ(demo.final_line, "") << "cut at " << size;
    // Whole frames: each "f" line that ends in a newline before the cut.
    std::size_t frames = 0;
    // The newline in front makes sure the f opens a line, and the search from at + 1 then finds
    // the newline that closes that same line.
    for (std::size_t at = cut.find("\nf "); at != std::string::npos; at = cut.find("\nf ", at + 1))
      if (cut.find('\n', at + 1) != std::string::npos) ++frames;
    // Fatal, because the loop below indexes this many passes and the last check takes the back
    // one, which exists since the first frame is whole here.
    ASSERT_EQ(demo.passes.size(), frames) << "cut at " << size;
    for (std::size_t i = 0; i < frames; ++i) {
      EXPECT_EQ(demo.passes[i].count, whole.passes[i].count) << "cut at " << size << ", pass " << i;
      EXPECT_EQ(demo.passes[i].clock, whole.passes[i].clock) << "cut at " << size << ", pass " << i;
    }
    // Events read after the last whole frame must have been dropped. Cut just after "q", the file
    // has three passes, the last starting at 3 with 7 events, so 10 events remain and the quit is
    // gone.
    EXPECT_EQ(demo.events.size(), demo.passes.back().first + demo.passes.back().count) << "cut at " << size;
  }
}

// Goes through load, not parse, to reach the failures that come before any byte is read. The sound
// file stands among the cases to show that success leaves the error empty.
TEST_F(DemoFile, FilesThatCannotBeReadSayWhy) {
  write_file(dir + "/good.demo", sample);
  struct Case {
    std::string path;
    bool read;
    const char* error;
  };
  const Case cases[] = {
      {dir + "/good.demo", true, ""},
      {dir + "/missing.demo", false, "cannot be opened"},
      {dir, false, "not a regular file"},
  };
  for (const Case& c : cases) {
    Demo demo;
    std::string error;
    EXPECT_EQ(demo.load(c.path, error), c.read) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
}

// A recording that cannot be made leaves nothing; one abandoned (the game killed) leaves the old file as
// it was and FILE.part with the frames it had written, which plays to its cut.
TEST_F(DemoFile, AnAbandonedRecordingLeavesTheOldFileAndItsWholeFrames) {
  Demowriter nowhere;
  std::string why;
  EXPECT_FALSE(nowhere.open(dir + "/no/such/dir/run.demo", sample_header(), why));
  EXPECT_EQ(why, "its folder is missing");
  // A writer that never opened a file has nothing to finish and must say so.
  EXPECT_FALSE(nowhere.finish("level 1"));

  const std::string path = dir + "/run.demo";
  write_file(path, "old run\n");
  {
    // The inner block destroys the writer before the files are looked at, so whatever its
    // destructor does to them is tested too.
    Demowriter writer;
    ASSERT_TRUE(writer.open(path, sample_header(), why));
    writer.frame(frame(16, 16, 0), 1000);
    // Only 500 ms after the frame before, so it is still in memory when the writer goes and is
    // missing from the .part file.
    writer.frame(frame(16, 32, 0), 1500);
  }  // never finished
  EXPECT_EQ(read_file(path), "old run\n");
  EXPECT_EQ(read_file(path + ".part"), header_lines + "f 16 16 0\n");
  // The whole folder is listed, so a stray temporary file would show up as well.
  EXPECT_EQ(testdir::listing(dir), "run.demo run.demo.part");
  Demo demo;
  std::string error;
  ASSERT_TRUE(demo.load(path + ".part", error)) << error;
  EXPECT_TRUE(demo.cut);
  EXPECT_EQ(demo.passes.size(), 1u);
}

// Two stores whose particles differ in any one thing the end of a run depends on have different sums;
// the same particles give the same sum.
TEST(StoreChecksum, EveryFieldAndTheOrderCount) {
  // The arguments are the position, the lifetime and the birth, as the cases below change them one
  // at a time.
  const Particle a({1.5f, 2.0f, -3.25f}, 700, 1000);
  const Particle b({4.0f, 5.0f, 6.0f}, 900, 1016);
  // Builds a new store on each call, so equal sums can only come from equal particles and not from
  // a shared store.
  auto sum = [](std::initializer_list<Particle> list) {
    Particles store;
    for (const Particle& p : list) store.add(p);
    return drennik::store_checksum(store);
  };
  const std::uint64_t base = sum({a, b});
  EXPECT_EQ(sum({a, b}), base);
  struct Case {
    const char* name;
    std::uint64_t got;
  };
  // The changes are as small as they can be: 1.5000001f and 2.0000002f are the next floats above
  // 1.5 and 2, z changes only its sign, and the two times move by 1. A sum that rounded its input
  // or ignored a sign would miss them.
  const Case cases[] = {
      {"x", sum({Particle({1.5000001f, 2.0f, -3.25f}, 700, 1000), b})},
      {"y", sum({Particle({1.5f, 2.0000002f, -3.25f}, 700, 1000), b})},
      {"z", sum({Particle({1.5f, 2.0f, 3.25f}, 700, 1000), b})},
      {"lifetime", sum({Particle({1.5f, 2.0f, -3.25f}, 701, 1000), b})},
      {"birth", sum({Particle({1.5f, 2.0f, -3.25f}, 700, 1001), b})},
      {"order", sum({b, a})},
      {"one fewer", sum({a})},
      {"empty", sum({})},
  };
  for (const Case& c : cases) EXPECT_NE(c.got, base) << c.name;
  // The loop compares each sum only with that of the full pair, so an empty store and one of a
  // single particle are told apart here.
  EXPECT_NE(sum({}), sum({a}));
}

}  // namespace
