// particles.h: the detector's glowing specks: kept oldest first, aged on the clock of play, drawn
// fading, removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "math/c3_tpl.h"

namespace drennik {

struct Particle {
  // A new particle at a point in map units, with a random lifetime, born now (Playclock::now()).
  explicit Particle(C3_tpl<float> position);
  // With a chosen lifetime (ms) and birth (a Playclock value).
  Particle(C3_tpl<float> position, std::int32_t lifetime, std::uint32_t birth);

  C3_tpl<float> position;
  std::int32_t lifetime;
  std::uint32_t birth;
};

class Particles {
 public:
  // Builds the particle model's display list; reads no file.
  static bool load(std::string dir);

  void add(C3_tpl<float> position);
  void add(const Particle& particle);
  // Draws every particle inside the view and removes those found inside it past their life.
  void draw();
  // The same pass as of time now (a Playclock value).
  void draw(std::uint32_t now);

  std::size_t size() const { return particles.size(); }
  const std::list<Particle>& list() const { return particles; }

 private:
  std::list<Particle> particles;
  // Filled during a draw, emptied after it; its storage is kept for the next frame.
  std::vector<std::list<Particle>::iterator> expired;
};

}  // namespace drennik
