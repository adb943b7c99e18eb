// audio.cpp: opens the mixer, loads the samples and keeps the queue of plays that wait for their time.
#include "audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <iostream>
#include <list>
#include <string>
#include <vector>

#include "base/playclock.h"
#include "base/read_regular.h"

namespace drennik {

namespace {

struct toplay {
  uint32_t due;  // Playclock value to start at
  E_AudioSample sample;
  E_AudioChannel channel;
  int loops;
  // Its own mark rather than a due of 0: the clock reads 0 in the first millisecond after SDL
  // starts, and a play due then would count as played and never be heard.
  bool played;
};

const char* const sample_names[] = {nullptr, "drennik_title8", "failed", "passed", "collision2"};
constexpr size_t sample_count = sizeof(sample_names) / sizeof(sample_names[0]);

bool on_ = true;
// Loaded samples stay until the process ends, unless a later load replaces them.
std::vector<Mix_Chunk*> chunks;
std::list<toplay> schedule;

bool device_open() {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// Without a device nothing can be decoded, yet the data directory must still be found: a sample
// then counts as there when its file can be read.
bool readable(const std::string& file) { return read_regular(file, nullptr); }

}  // namespace

bool Audio::init() {
  on_ = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    std::cout << "Error SDL_InitSubSystem( SDL_INIT_AUDIO) " << SDL_GetError() << std::endl;
    return false;
  }
  if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 512) < 0 && Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 512) < 0) {
    std::cout << "Error : " << SDL_GetError() << std::endl;
    return false;
  }
  Mix_AllocateChannels(4);
  Mix_ReserveChannels(1);
  on_ = true;
  return true;
}

void Audio::on() { on_ = true; }
void Audio::off() { on_ = false; }
void Audio::toggle() { on_ = !on_; }
bool Audio::is_on() { return on_; }

// Decoded from the bytes of a regular file only: a FIFO or a directory at the name is refused at once.
Mix_Chunk* Audio::loadchunk(std::string file) {
  std::string bytes;
  if (!read_regular(file, &bytes)) return nullptr;
  // The chunk holds decoded sound: the file's bytes are not needed once it is made.
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

bool Audio::load(std::string directory) {
  chunks.resize(sample_count, nullptr);
  const bool decode = device_open();
  bool ok = true;
  for (size_t i = 1; i < sample_count; ++i) {
    const std::string file = directory + sample_names[i] + ".ogg";
    // A sample from an earlier directory is never heard again once replaced.
    if (chunks[i]) Mix_FreeChunk(chunks[i]);
    chunks[i] = decode ? loadchunk(file) : nullptr;
    if (decode ? !chunks[i] : !readable(file)) {
      std::cout << "failed to load " << file << std::endl;
      ok = false;
    }
  }
  return ok;
}

Mix_Chunk* Audio::chunk(E_AudioSample sample) {
  const size_t index = static_cast<size_t>(sample);
  return index < chunks.size() ? chunks[index] : nullptr;
}

void Audio::play(E_AudioSample sample, E_AudioChannel channel, int loops) {
  if (!on_) return;
  Mix_Chunk* entry = chunk(sample);
  if (!entry) return;
  Mix_PlayChannelTimed(channel, entry, loops, -1);
}

void Audio::schedule_play(unsigned delay, E_AudioSample sample, E_AudioChannel channel, int loops) {
  schedule.push_back(toplay{Playclock::now() + delay, sample, channel, loops, false});
}

void Audio::tick() {
  if (!on_) return;
  bool pending = false;
  for (toplay& record : schedule) {
    if (record.played) continue;
    if (Playclock::now() >= record.due) {
      play(record.sample, record.channel, record.loops);
      record.played = true;
    } else {
      pending = true;
    }
  }
  if (!pending) schedule.clear();
}

size_t Audio::scheduled() { return schedule.size(); }

size_t Audio::waiting() {
  size_t count = 0;
  for (const toplay& record : schedule) count += !record.played;
  return count;
}

}  // namespace drennik
