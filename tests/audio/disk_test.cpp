// disk_test.cpp: what reaches the speaker, read back from SDL's disk audio device writing to a file.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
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

// The loudest sample from index from up to (not including) to, or to the end.
int peak(const std::vector<Sint16>& samples, size_t from, size_t to = SIZE_MAX) {
  int p = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) p = std::max(p, std::abs(int(samples[i])));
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
    // What was mixed before the halt is still on its way to the file (longer where the device
    // resamples): wait for a tenth of a second of silence at its end.
    ASSERT_TRUE(wait_for_output([](const std::vector<Sint16>& written) {
      return written.size() >= 2 * 4410 && peak(written, written.size() - 2 * 4410) == 0;
    })) << "the device never fell silent";
  }
  // Waits (up to ten seconds) until what the device wrote so far satisfies done.
  template <class Done>
  static bool wait_for_output(Done done) {
    for (int waited = 0; waited < 500; ++waited) {
      if (done(output())) return true;
      SDL_Delay(20);
    }
    return false;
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

// The first left sample at or after from (an even index) louder than threshold; size() if none.
size_t first_sound(const std::vector<Sint16>& samples, size_t from, int threshold) {
  for (size_t i = from - from % 2; i < samples.size(); i += 2)
    if (std::abs(int(samples[i])) > threshold) return i;
  return samples.size();
}

// The left channel of source (interleaved stereo, length samples) at a frame position between its
// frames, as an ideal resampler would find it: a windowed sinc over the neighbouring frames.
double between_frames(const Sint16* source, size_t length, double position) {
  constexpr int taps = 16;
  const long frames = static_cast<long>(length / 2);
  const long base = static_cast<long>(std::floor(position));
  double value = 0;
  for (long k = base - taps + 1; k <= base + taps; ++k) {
    if (k < 0 || k >= frames) continue;
    const double x = position - static_cast<double>(k);
    const double sinc = x == 0 ? 1 : std::sin(M_PI * x) / (M_PI * x);
    const double window = x == 0 ? 1 : std::sin(M_PI * x / taps) / (M_PI * x / taps);
    value += source[2 * k] * sinc * window;
  }
  return value;
}

// How the left channel of heard, from its index at, matches the left channel of source from its
// index start played stretched by stretch (device frames per frame of the source): the normalised
// correlation of the two over frames device frames, and the ratio of their loudness (RMS).
struct Match {
  double correlation = 0, loudness = 0;
};
Match compare(const std::vector<Sint16>& heard, size_t at, const Sint16* source, size_t start, size_t length,
              double stretch, size_t frames) {
  double both = 0, heard_energy = 0, source_energy = 0;
  for (size_t i = 0; i < frames && at + 2 * i < heard.size(); ++i) {
    const double position = static_cast<double>(start / 2) + static_cast<double>(i) / stretch;
    if (position >= static_cast<double>(length / 2)) break;
    const double expected = between_frames(source, length, position);
    const double got = heard[at + 2 * i];
    both += got * expected;
    heard_energy += got * got;
    source_energy += expected * expected;
  }
  if (heard_energy == 0 || source_energy == 0) return {};
  return {both / std::sqrt(heard_energy * source_energy), std::sqrt(heard_energy / source_energy)};
}

// The device may run at another rate than the mixer's 22 050 Hz (SDL 1.2 over SDL 2 resamples to
// its own 44 100 Hz): the sample must still be heard whole, from its start, as loud and at its pitch.
// A tone of our own, half a second long at the mixer's rate, measures how the device stretches time.
TEST_F(AudioDisk, ThePlayedSampleIsHeardFromItsStartAtItsPitchAndLoudness) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  ASSERT_EQ(format, AUDIO_S16LSB);
  ASSERT_EQ(channels, 2);
  const size_t tone_frames = static_cast<size_t>(rate) / 2;
  std::vector<Sint16> tone(2 * tone_frames);
  for (size_t i = 0; i < tone_frames; ++i)
    tone[2 * i] = tone[2 * i + 1] = static_cast<Sint16>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
  Mix_Chunk* reference = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(tone.data()), tone.size() * 2);
  ASSERT_NE(reference, nullptr);
  size_t before = output().size();
  Mix_PlayChannel(1, reference, 0);
  // Until the tone has been written and a tenth of a second of silence after it.
  std::vector<Sint16> written;
  const bool tone_over = wait_for_output([&](const std::vector<Sint16>& now) {
    written = now;
    return first_sound(now, before, 0) < now.size() && now.size() >= 2 * 4410 &&
           peak(now, now.size() - 2 * 4410) == 0;
  });
  Mix_FreeChunk(reference);
  ASSERT_TRUE(tone_over) << "the tone did not reach the device, or did not end";
  const size_t tone_start = first_sound(written, before, 0);
  size_t tone_end = written.size() - 2;
  while (tone_end > tone_start && written[tone_end] == 0) tone_end -= 2;
  const double measured = static_cast<double>((tone_end - tone_start) / 2) / static_cast<double>(tone_frames);
  // Where the tone starts and ends blurs a little in the resampling; devices run at one of the usual
  // rates, and a second of comparison needs the exact ratio.
  double device_rate = measured * rate;
  for (const double usual : {8000., 11025., 16000., 22050., 32000., 44100., 48000., 88200., 96000.})
    if (std::abs(measured * rate - usual) < 0.01 * usual) device_rate = usual;
  const double stretch = device_rate / rate;
  std::cout << "  the device plays " << measured << " frames for each frame at " << rate << " Hz: "
            << device_rate << " Hz\n";
  ASSERT_GT(stretch, 0.2);

  before = output().size();
  Audio::play(drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
  const int threshold = 32767 / 64;
  const size_t second = static_cast<size_t>(rate * stretch);
  // Until a second and a half after the jingle was first heard is written.
  wait_for_output([&](const std::vector<Sint16>& now) {
    written = now;
    const size_t at = first_sound(now, before, threshold);
    return at < now.size() && now.size() - at >= 3 * second;
  });
  const Mix_Chunk* title = Audio::chunk(drennik::SAMPLE_TITLE);
  ASSERT_NE(title, nullptr);
  const Sint16* source = reinterpret_cast<const Sint16*>(title->abuf);
  const size_t length = title->alen / 2;
  // Line the two up where each first gets loud, then compare a second of what was heard.
  const size_t heard = first_sound(written, before, threshold);
  ASSERT_LT(heard, written.size()) << "nothing reached the device";
  size_t start = 0;
  while (start < length && std::abs(int(source[start])) <= threshold) start += 2;
  ASSERT_LT(start, length);
  ASSERT_GE(written.size() - heard, 2 * second) << "less than a second written";
  // Before it, silence: the sound starts when it is played, not part way in.
  EXPECT_LE(peak(written, before, heard), threshold);
  if (std::abs(stretch - 1) < 0.002) {
    // At the mixer's own rate, one sample at full volume is mixed into silence unchanged.
    size_t differing = 0;
    for (size_t i = 0; i < 2 * second; ++i) differing += written[heard + i] != source[start + i];
    EXPECT_EQ(differing, 0u);
  }
  // The best of a few neighbouring alignments: where the threshold is crossed moves a little
  // with the resampling.
  Match best;
  for (size_t lag = 0; lag <= 32 && lag <= heard - before; lag += 2) {
    const Match m = compare(written, heard - lag, source, start, length, stretch, second);
    if (m.correlation > best.correlation) best = m;
  }
  std::cout << "  correlation " << best.correlation << ", loudness " << best.loudness << "\n";
  EXPECT_GT(best.correlation, 0.98) << "what was heard is not the title jingle at its pitch";
  EXPECT_NEAR(best.loudness, 1.0, 0.1) << "the title jingle is not heard at full volume";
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
