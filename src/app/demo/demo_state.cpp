// demo_state.cpp: the end of a run in one line; floats are printed in hexadecimal, so nothing is rounded.
#include "app/demo/demo_state.h"

#include <cstdio>
#include <cstring>

#include "game/game.h"

namespace drennik {

namespace {

// FNV-1a, 64 bits.
struct Fold {
  std::uint64_t sum = 0xcbf29ce484222325ull;
  // The sum carries on from call to call, and each byte is mixed in before the multiplication, so
  // the order of the bytes matters as well as their values.
  void bytes(const void* data, std::size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      sum ^= p[i];
      sum *= 0x100000001b3ull;
    }
  }
  // Folds the exact bit pattern, so even 0.0 and -0.0 count as different.
  void number(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    number(bits);
  }
  // Splits the value lowest byte first, whatever the machine's own order: 0x01020304 is folded as
  // 04, 03, 02, 01.
  void number(std::uint32_t value) {
    const unsigned char little[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    bytes(little, sizeof little);
  }
};

}  // namespace

// The same particles in another order give another sum; an empty store gives the starting value.
std::uint64_t store_checksum(const Particles& particles) {
  Fold fold;
  for (const Particle& particle : particles.list()) {
    fold.number(particle.position.x);
    fold.number(particle.position.y);
    fold.number(particle.position.z);
    fold.number(particle.birth);
    fold.number(static_cast<std::uint32_t>(particle.lifetime));
  }
  return fold.sum;
}

std::string state_line(const Game* game) {
  if (game == nullptr) return "no level";
  const C3_tpl<float> p = game->get_player()->get_pos();
  const C3_tpl<float> v = game->get_player()->get_rot();
  const Timeleft& time = game->get_time();
  // Stops at 0 once the time is used up: 70 elapsed of 60 gives 0, not a wrapped difference.
  const std::uint32_t left =
      time.get_elapsed() < time.get_total() ? time.get_total() - time.get_elapsed() : 0;
  char line[400];
  // Widening a float to double is exact, so %a keeps every bit and end() can compare two runs as
  // plain text.
  std::snprintf(line, sizeof line,
                "level %d state %d pos %a %a %a view %a %a %a health %u time %u particles %zu store %016llx",
                game->get_level(), game->get_state(), static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z), static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z), static_cast<unsigned>(game->get_energy().get_current()),
                static_cast<unsigned>(left), game->get_particles().size(),
                static_cast<unsigned long long>(store_checksum(game->get_particles())));
  return line;
}

}  // namespace drennik
