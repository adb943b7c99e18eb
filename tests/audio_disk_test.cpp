// audio_disk_test.cpp: what reaches the speaker, read back from SDL's disk audio device writing to a file.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio.h"

using drennik::Audio;

namespace {

std::string data_dir() {
  const char* source = std::getenv("DRENNIK_SOURCE_DIR");
  return std::string(source ? source : "..") + "/data/";
}

std::string output_file;

// Every 16-bit sample the device has written so far.
std::vector<Sint16> output() {
  std::ifstream in(output_file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Sint16> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<Sint16>((static_cast<unsigned char>(bytes[2 * i + 1]) << 8) |
                                     static_cast<unsigned char>(bytes[2 * i]));
  }
  return samples;
}

int peak(const std::vector<Sint16>& samples, size_t from) {
  int p = 0;
  for (size_t i = from; i < samples.size(); ++i) p = std::max(p, std::abs(int(samples[i])));
  return p;
}

class AudioDisk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/drennik_disk_XXXXXX";
    output_file = std::string(mkdtemp(pattern)) + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "23", 1);
    ASSERT_TRUE(Audio::init()) << SDL_GetError();
    ASSERT_TRUE(Audio::load(data_dir()));
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    std::remove(output_file.c_str());
    std::remove(output_file.substr(0, output_file.size() - 8).c_str());
  }
  void SetUp() override {
    Mix_HaltChannel(-1);
    Audio::on();
    SDL_Delay(100);  // let a buffer mixed before the halt reach the file
  }
  // Ticks like the main loop for ms milliseconds.
  static void run_frames(Uint32 ms) {
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < ms) {
      Audio::tick();
      SDL_Delay(1);
    }
  }
};

TEST_F(AudioDisk, ThePlayedSampleIsWhatTheDeviceWrites) {
  const size_t before = output().size();
  Audio::play(drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
  SDL_Delay(1500);
  const std::vector<Sint16> written = output();
  const Mix_Chunk* title = Audio::chunk(drennik::SAMPLE_TITLE);
  ASSERT_NE(title, nullptr);
  const Sint16* source = reinterpret_cast<const Sint16*>(title->abuf);
  const size_t length = title->alen / 2;
  // Line the two up at their first sound, then a whole second must match sample for sample: one
  // sample at full volume is mixed into silence unchanged.
  size_t out = before, in = 0;
  while (out < written.size() && written[out] == 0) ++out;
  while (in < length && source[in] == 0) ++in;
  ASSERT_LT(out, written.size()) << "nothing reached the device";
  out -= out % 2;  // start on a left sample
  in -= in % 2;
  const size_t second = 2 * 22050;
  ASSERT_GE(written.size() - out, second);
  size_t differing = 0;
  for (size_t i = 0; i < second; ++i) differing += written[out + i] != source[in + i];
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(peak(written, before), 32767 / 4);
}

TEST_F(AudioDisk, NothingReachesTheDeviceWhileSoundIsOff) {
  Audio::off();
  const size_t before = output().size();
  Audio::play(drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
  Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  Audio::schedule_play(0, drennik::SAMPLE_PASSED, drennik::CHANNEL_RESERVED, 0);
  run_frames(400);
  const std::vector<Sint16> written = output();
  EXPECT_GT(written.size() - before, 2u * 22050 / 10) << "the device kept writing";
  EXPECT_EQ(peak(written, before), 0);
  // The queued jingle was kept and plays once sound is back.
  Audio::on();
  const size_t resumed = written.size();
  run_frames(400);
  EXPECT_GT(peak(output(), resumed), 32767 / 8);
  EXPECT_EQ(Audio::scheduled(), 0u);
}

TEST_F(AudioDisk, AScheduledJingleIsSilentUntilItsTimeThenHeard) {
  const size_t before = output().size();
  Audio::schedule_play(500, drennik::SAMPLE_FAILED, drennik::CHANNEL_RESERVED, 0);
  run_frames(300);
  const size_t early = output().size();
  EXPECT_EQ(peak(output(), before), 0);
  run_frames(700);
  EXPECT_GT(peak(output(), early), 32767 / 8);
  EXPECT_EQ(Audio::scheduled(), 0u);
}

TEST_F(AudioDisk, AWallContactIsHeard) {
  const size_t before = output().size();
  Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  SDL_Delay(300);
  EXPECT_GT(peak(output(), before), 32767 / 8);
}

}  // namespace
