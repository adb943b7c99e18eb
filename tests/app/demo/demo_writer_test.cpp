// demo_writer_test.cpp: a recording grows no larger than a playback reads.
#include "app/demo/demo_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/demo/demo.h"

using drennik::Demo;
using drennik::Demoevent;
using drennik::Demopass;
using drennik::Demowriter;

namespace {

// A run that goes on and on stops being recorded where a playback would refuse it: its file then
// holds whole frames up to a little under the limit, and reads back as a run cut off.
TEST(Demowriter, StopsWhereAPlaybackWouldRefuseTheFile) {
  char name[] = "/tmp/drennik_demo_writer_XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string dir = name;
  const std::string path = dir + "/long.demo";
  Demo header;
  header.game_version = "test";
  Demowriter writer;
  std::string why;
  ASSERT_TRUE(writer.open(path, header, why)) << why;
  Demoevent motion;
  motion.kind = Demoevent::MOTION;
  const std::int32_t values[] = {0, 320, 240, -12, 7};
  for (int i = 0; i < 5; ++i) motion.value[i] = values[i];
  Demopass pass;
  pass.framed = true;
  pass.tick_ms = 16;
  std::uint32_t frames = 0;
  bool written = true;
  // Each frame a second of the wall clock, so every frame reaches the file at once.
  for (; written && frames < 10000000; ++frames) {
    writer.event(motion);
    pass.clock = frames * 16;
    written = writer.frame(pass, frames * 1000 + 1000);
  }
  EXPECT_FALSE(written);
  EXPECT_TRUE(writer.too_large());
  EXPECT_TRUE(writer.kept());
  struct stat st {};
  ASSERT_EQ(::stat((path + ".part").c_str(), &st), 0);
  EXPECT_LE(static_cast<std::size_t>(st.st_size), Demo::largest_file);
  EXPECT_GT(static_cast<std::size_t>(st.st_size), Demo::largest_file - 4096);
  EXPECT_FALSE(writer.finish("level 1"));
  Demo back;
  ASSERT_TRUE(back.load(path + ".part", why)) << why;
  EXPECT_TRUE(back.cut);
  EXPECT_EQ(back.passes.size(), frames - 1);
  ASSERT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

}  // namespace
