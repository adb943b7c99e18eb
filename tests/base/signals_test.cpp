// signals_test.cpp: what the game's signal setup leaves a write that can no longer arrive.
#include "base/signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The reader gone, as the X server's end of the display socket is when the server dies: the write
// fails with EPIPE and the game goes on to say so, where SIGPIPE would have ended it unheard.
TEST(Signals, AWriteWithNoReaderFailsInsteadOfEndingTheGame) {
  drennik::Signals::install();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  errno = 0;
  EXPECT_EQ(write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(ends[1]);
}

}  // namespace
