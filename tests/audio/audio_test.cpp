// audio_test.cpp: the shipped samples, loading, channels and the play queue, on SDL's dummy audio device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio.h"

using drennik::Audio;
namespace fs = std::filesystem;

namespace {

// Runs Audio against SDL_mixer and asks the mixer itself what sounds on which channel. The device
// is opened once for the suite, while the samples are loaded anew before each test from the data
// folder under DRENNIK_SOURCE_DIR, or under ".." when that is not set. A test either calls play
// and looks at the channels at once, or calls schedule_play and then runs tick by hand, as the
// queue moves only when ticked. The switch and the queue are shared by all tests, so each one
// begins with sound on, channels halted and an empty queue.
std::string data_dir() {
  const char* source = std::getenv("DRENNIK_SOURCE_DIR");
  return std::string(source ? source : "..") + "/data/";
}

// The order counts: the test of missing files walks this list to build the expected output, so it
// must be the order in which Audio::load reports them.
const char* const sample_files[] = {"drennik_title8.ogg", "failed.ogg", "passed.ogg", "collision2.ogg"};

class AudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Audio::init()) << SDL_GetError();
    ASSERT_TRUE(Audio::is_on());
  }
  // As the game does on quitting: on SDL 1.2 over SDL 2 a program that ends with the device still
  // open can crash on its way out, its audio thread outliving the library.
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_Quit();
  }
  // Loading again replaces whatever set of samples the test before left behind. Halting channel -1
  // halts every channel, so the counts from Mix_Playing start at 0.
  void SetUp() override {
    ASSERT_TRUE(Audio::load(data_dir()));
    Audio::on();
    Mix_HaltChannel(-1);
    ASSERT_EQ(Audio::scheduled(), 0u);
  }
  // Runs after a failed assertion too, so a test that stops halfway with sound off does not
  // silence the next.
  void TearDown() override {
    Mix_HaltChannel(-1);
    Audio::on();
  }
  // Ticks like the main loop until the queue has played out or the time is up.
  static void tick_until_empty(Uint32 limit_ms) {
    const Uint32 start = SDL_GetTicks();
    // The limit makes a stuck queue end in a failed check and not in a hang. The unsigned
    // difference stays right even if the tick counter wraps round.
    while (Audio::scheduled() > 0 && SDL_GetTicks() - start < limit_ms) {
      Audio::tick();
      SDL_Delay(2);
    }
  }
};

TEST_F(AudioTest, DeviceRunsAtTheMixerFormatWithFourChannels) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  EXPECT_EQ(frequency, 22050);
  EXPECT_EQ(format, AUDIO_S16LSB);
  EXPECT_EQ(channels, 2);
  // Asking for -1 channels changes nothing and returns the present number. These four are mixing
  // channels; the 2 above is stereo output.
  EXPECT_EQ(Mix_AllocateChannels(-1), 4);
}

// What a player hears from each file: its length, no clipping, silence at both ends.
TEST_F(AudioTest, ShippedSamplesHaveTheirLengthsAndStayBelowFullScale) {
  struct Case {
    const char* file;
    double min_seconds, max_seconds;
  } cases[] = {
      {"drennik_title8.ogg", 3.0, 6.0},
      {"failed.ogg", 1.6, 2.4},
      {"passed.ogg", 1.6, 2.4},
      {"collision2.ogg", 0.05, 0.35},
  };
  const int minus_1_dbfs = 29204;  // 32767 * 10^(-1/20)
  for (const Case& c : cases) {
    const std::string file = data_dir() + c.file;
    EXPECT_LT(fs::file_size(file), 100u * 1024u) << c.file;
    Mix_Chunk* chunk = Audio::loadchunk(file);
    ASSERT_NE(chunk, nullptr) << c.file;
    const Sint16* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    // The mixer converts a file to the device format on loading, so the bytes can be read as
    // 16-bit values. Left and right alternate, hence the division by 2 below: 88200 bytes are
    // 44100 values, 22050 pairs, one second.
    const size_t count = chunk->alen / sizeof(Sint16);
    const double seconds = count / 2 / 22050.0;
    EXPECT_GE(seconds, c.min_seconds) << c.file;
    EXPECT_LE(seconds, c.max_seconds) << c.file;
    int peak = 0;
    // The value is widened to int first, so that -32768 has a positive counterpart.
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    EXPECT_LT(peak, minus_1_dbfs) << c.file;
    // The lower bound is a quarter of full scale, 8191.
    EXPECT_GT(peak, 32767 / 4) << c.file << " is too quiet to hear";
    // A fade at each end keeps the speaker from clicking.
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_LT(std::abs(int(samples[i])), 200) << c.file << " starts with a step";
      // Four values are two stereo pairs, so both sides are checked at each end.
      EXPECT_LT(std::abs(int(samples[count - 1 - i])), 200) << c.file << " ends with a step";
    }
    // The chunk from loadchunk belongs to the caller and is freed here; the copies Audio plays
    // from are reached through Audio::chunk.
    Mix_FreeChunk(chunk);
  }
}

TEST_F(AudioTest, EachSamplePlaysOnTheChannelItIsSentTo) {
  for (drennik::E_AudioSample sample :
       {drennik::SAMPLE_TITLE, drennik::SAMPLE_FAILED, drennik::SAMPLE_PASSED}) {
    Audio::play(sample, drennik::CHANNEL_RESERVED, 0);
    EXPECT_EQ(Mix_Playing(0), 1) << sample;
    EXPECT_EQ(Mix_GetChunk(0), Audio::chunk(sample)) << sample;
    EXPECT_EQ(Mix_Playing(-1), 1) << "a new jingle on the reserved channel cuts off the last";
  }
  Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  EXPECT_EQ(Mix_Playing(-1), 2);
  // Channel 0 is reserved, so a sound for any channel goes to the first free one after it, which
  // is 1.
  EXPECT_EQ(Mix_GetChunk(1), Audio::chunk(drennik::SAMPLE_COLLISION));
}

TEST_F(AudioTest, CollisionsFillTheThreeFreeChannelsAndLeaveTheReservedOne) {
  // One of the four channels is reserved, which leaves three for four contacts. The last is
  // dropped, and it neither cuts off another nor takes channel 0.
  for (int i = 0; i < 4; ++i) Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  EXPECT_EQ(Mix_Playing(-1), 3) << "the fourth contact finds no free channel";
  EXPECT_EQ(Mix_Playing(0), 0);
  Audio::play(drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
  EXPECT_EQ(Mix_Playing(0), 1);
  EXPECT_EQ(Mix_Playing(-1), 4);
}

TEST_F(AudioTest, NumbersWithoutASamplePlayNothing) {
  // Numbers outside the samples must give a null chunk and start nothing, on the reserved channel
  // as on the others.
  const drennik::E_AudioSample numbers[] = {drennik::SAMPLE_NONE, static_cast<drennik::E_AudioSample>(5),
                                            static_cast<drennik::E_AudioSample>(7)};
  for (drennik::E_AudioSample sample : numbers) {
    Audio::play(sample, drennik::CHANNEL_ANY, 0);
    Audio::play(sample, drennik::CHANNEL_RESERVED, 0);
    EXPECT_EQ(Mix_Playing(-1), 0) << sample;
    EXPECT_EQ(Audio::chunk(sample), nullptr) << sample;
  }
}

TEST_F(AudioTest, SwitchSilencesNewPlaysButNotThoseAlreadyPlaying) {
  Audio::play(drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
  Audio::toggle();
  EXPECT_FALSE(Audio::is_on());
  EXPECT_EQ(Mix_Playing(0), 1);
  // A play while the switch is off is lost and not put off: after switching on again the count
  // goes from 1 to 2 with the new play, not to 3.
  Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  Audio::toggle();
  EXPECT_TRUE(Audio::is_on());
  Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  EXPECT_EQ(Mix_Playing(-1), 2);
  Audio::off();
  EXPECT_FALSE(Audio::is_on());
  Audio::on();
  EXPECT_TRUE(Audio::is_on());
}

TEST_F(AudioTest, DelayZeroWaitsForTheNextTick) {
  Audio::schedule_play(0, drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  EXPECT_EQ(Audio::scheduled(), 1u);
  // Even with no delay schedule_play starts nothing itself; the sound begins in tick.
  EXPECT_EQ(Mix_Playing(-1), 0);
  Audio::tick();
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_GetChunk(1), Audio::chunk(drennik::SAMPLE_COLLISION));
  EXPECT_EQ(Audio::scheduled(), 0u);
}

TEST_F(AudioTest, PlaysFallDueInClockOrderNotListOrder) {
  // Mark channel 0 so that the first jingle to arrive there shows.
  Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_RESERVED, 0);
  // A halted channel still remembers its last chunk, so Mix_GetChunk(0) now gives the collision
  // sample, which differs from both jingles.
  Mix_HaltChannel(0);
  const Uint32 start = SDL_GetTicks();
  // The later jingle is put in first, so a queue played in list order would bring them in the
  // wrong order.
  Audio::schedule_play(600, drennik::SAMPLE_PASSED, drennik::CHANNEL_RESERVED, 0);
  Audio::schedule_play(100, drennik::SAMPLE_FAILED, drennik::CHANNEL_RESERVED, 0);
  std::vector<std::pair<Mix_Chunk*, Uint32>> arrivals;
  std::vector<size_t> queue_after_first, waiting;
  Mix_Chunk* last = Mix_GetChunk(0);
  while (Audio::scheduled() > 0 && SDL_GetTicks() - start < 5000) {
    Audio::tick();
    // An arrival is seen by the change of chunk on channel 0, and the two queue counts are taken
    // right after the tick that caused it.
    if (Mix_GetChunk(0) != last) {
      last = Mix_GetChunk(0);
      arrivals.push_back({last, SDL_GetTicks() - start});
      queue_after_first.push_back(Audio::scheduled());
      waiting.push_back(Audio::waiting());
    }
    SDL_Delay(2);
  }
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(arrivals[0].first, Audio::chunk(drennik::SAMPLE_FAILED));
  // Only the lower bound is checked, since a busy machine may tick late. The start time is taken
  // before scheduling, so a sound that keeps its delay cannot seem early.
  EXPECT_GE(arrivals[0].second, 100u);
  EXPECT_EQ(arrivals[1].first, Audio::chunk(drennik::SAMPLE_PASSED));
  EXPECT_GE(arrivals[1].second, 600u);
  EXPECT_EQ(queue_after_first[0], 2u) << "a played record stays until the whole queue has played";
  EXPECT_EQ(queue_after_first[1], 0u);
  // waiting counts the records not yet played, scheduled also those already played: after the
  // first jingle they are 1 and 2, after the second both are 0.
  EXPECT_EQ(waiting, (std::vector<size_t>{1, 0}));
}

TEST_F(AudioTest, JinglesDueOnTheSameTickBothPlayAndTheLaterCutsOffTheEarlier) {
  Audio::schedule_play(0, drennik::SAMPLE_FAILED, drennik::CHANNEL_RESERVED, 0);
  Audio::schedule_play(0, drennik::SAMPLE_PASSED, drennik::CHANNEL_RESERVED, 0);
  Audio::tick();
  EXPECT_EQ(Audio::scheduled(), 0u);
  // Both start within one tick in the order they were scheduled, so the second is the one left on
  // the channel.
  EXPECT_EQ(Mix_GetChunk(0), Audio::chunk(drennik::SAMPLE_PASSED));
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioTest, WithSoundOffTheQueueWaitsAndPlaysOnTheFirstTickAfterOn) {
  Audio::off();
  Audio::schedule_play(0, drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
  Audio::schedule_play(30, drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  // 60 ms is past both delays, so the two records are due while the sound is off and only the
  // switch holds them back.
  SDL_Delay(60);
  for (int i = 0; i < 3; ++i) Audio::tick();
  EXPECT_EQ(Audio::scheduled(), 2u);
  EXPECT_EQ(Mix_Playing(-1), 0);
  Audio::on();
  // One tick is enough for both: being overdue neither drops a record nor spreads the plays over
  // several ticks.
  Audio::tick();
  EXPECT_EQ(Audio::scheduled(), 0u);
  EXPECT_EQ(Mix_Playing(0), 1);
  EXPECT_EQ(Mix_GetChunk(0), Audio::chunk(drennik::SAMPLE_TITLE));
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(AudioTest, QueueEmptiesAfterEveryRecordHasPlayed) {
  // The delays are out of order so that the last to play, 80, is not the last in the list.
  const unsigned delays[] = {40, 0, 80, 10};
  for (unsigned delay : delays)
    Audio::schedule_play(delay, drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
  EXPECT_EQ(Audio::scheduled(), 4u);
  // Only the queue is checked and not the sounds: the fourth collision may find all three free
  // channels busy, and its record must go all the same.
  tick_until_empty(3000);
  EXPECT_EQ(Audio::scheduled(), 0u);
  // A tick on an empty queue has to do nothing.
  Audio::tick();
  EXPECT_EQ(Audio::scheduled(), 0u);
}

// A directory holding only some of the files; removed again at the end.
class PartialDir {
 public:
  explicit PartialDir(const std::vector<std::string>& missing) {
    char pattern[] = "/tmp/drennik_audio_XXXXXX";
    // The slash at the end is needed because file names are joined straight onto this path, here
    // and in the messages of Audio::load.
    path_ = std::string(mkdtemp(pattern)) + "/";
    for (const char* file : sample_files) {
      bool skip = false;
      for (const std::string& m : missing) skip = skip || m == file;
      if (!skip) fs::copy_file(data_dir() + file, path_ + file);
    }
  }
  ~PartialDir() { fs::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST_F(AudioTest, LoadReportsEachMissingFileAndKeepsTheOthersPlayable) {
  struct Case {
    std::vector<std::string> missing;
    std::vector<drennik::E_AudioSample> silent;
  } cases[] = {
      {{"collision2.ogg"}, {drennik::SAMPLE_COLLISION}},
      {{"drennik_title8.ogg", "passed.ogg"}, {drennik::SAMPLE_TITLE, drennik::SAMPLE_PASSED}},
      {{"drennik_title8.ogg", "failed.ogg", "passed.ogg", "collision2.ogg"},
       {drennik::SAMPLE_TITLE, drennik::SAMPLE_FAILED, drennik::SAMPLE_PASSED, drennik::SAMPLE_COLLISION}},
  };
  for (const Case& c : cases) {
    PartialDir dir(c.missing);
    // The samples being replaced are still playing when the next directory is loaded.
    Audio::play(drennik::SAMPLE_TITLE, drennik::CHANNEL_RESERVED, 0);
    Audio::play(drennik::SAMPLE_COLLISION, drennik::CHANNEL_ANY, 0);
    testing::internal::CaptureStdout();
    const bool loaded = Audio::load(dir.path());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(loaded);
    // One line for each missing file, in the order of sample_files and not in that of the case's
    // own list.
    std::string expected;
    for (const char* file : sample_files) {
      for (const std::string& m : c.missing) {
        if (m == file) expected += "failed to load " + dir.path() + file + "\n";
      }
    }
    EXPECT_EQ(out, expected);
    // The old sounds are stopped so that the count below begins at 0.
    Mix_HaltChannel(-1);
    // The cases leave 3, 2 and 0 samples, never more than the three free channels, so a count that
    // does not rise means a missing sample and not a full mixer.
    int audible = 0;
    for (int s = drennik::SAMPLE_TITLE; s <= drennik::SAMPLE_COLLISION; ++s) {
      const auto sample = static_cast<drennik::E_AudioSample>(s);
      bool silent = false;
      for (drennik::E_AudioSample q : c.silent) silent = silent || q == sample;
      Audio::play(sample, drennik::CHANNEL_ANY, 0);
      if (!silent) ++audible;
      // The earlier samples are still sounding, so the count rises by one for each file present
      // and stays where it was for a missing one.
      EXPECT_EQ(Mix_Playing(-1), audible) << dir.path() << " sample " << s;
      EXPECT_EQ(Audio::chunk(sample) == nullptr, silent) << s;
    }
    Mix_HaltChannel(-1);
  }
  testing::internal::CaptureStdout();
  // A full folder loads without a word after the failed ones, and the whole set is back in place.
  EXPECT_TRUE(Audio::load(data_dir()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
