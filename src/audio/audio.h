// audio.h: the game's four sounds, played at once or scheduled on the clock of play.
#pragma once

#include <cstddef>
#include <string>

struct Mix_Chunk;

namespace drennik {

// The number is the index into the sample table.
enum E_AudioSample {
  SAMPLE_NONE = 0,
  SAMPLE_TITLE = 1,
  SAMPLE_FAILED = 2,
  SAMPLE_PASSED = 3,
  SAMPLE_COLLISION = 4
};

// Mixer channel: the jingles go to the reserved channel 0, where a new one cuts off the last;
// CHANNEL_ANY takes the first free one of the others.
enum E_AudioChannel { CHANNEL_ANY = -1, CHANNEL_RESERVED = 0 };

struct Audio {
  // Opens the mixer device (22050 Hz, 16-bit stereo, four channels, one reserved). Needs no video
  // mode. Sound stays off when it fails.
  static bool init();
  static void on();
  static void off();
  static void toggle();
  static bool is_on();
  // Loads the four samples from directory, a prefix the file names are appended to. True when all
  // four loaded; each one that fails prints its own line and stays silent.
  static bool load(std::string directory);
  // The decoder's result for one file, or null.
  static Mix_Chunk* loadchunk(std::string file);
  // The loaded sample for a number, null when it has none.
  static Mix_Chunk* chunk(E_AudioSample sample);
  static void play(E_AudioSample sample, E_AudioChannel channel, int loops);
  // Queues a play delay milliseconds from now, whether or not sound is on.
  static void schedule_play(unsigned delay, E_AudioSample sample, E_AudioChannel channel, int loops);
  // Starts the queued plays that are due; once per frame.
  static void tick();
  // Records in the queue, played ones included until the whole queue has played.
  static size_t scheduled();
  // Queued plays that have not started yet.
  static size_t waiting();
};

}  // namespace drennik
