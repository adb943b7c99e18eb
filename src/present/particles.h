// particles.h: the detector's glowing specks: kept oldest first, aged on the clock of play and removed
// at the end of their life, drawn fading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "math/box3_tpl.h"
#include "math/c3_tpl.h"
#include "present/particle_cells.h"

namespace drennik {

class Map;

struct Particle {
  // A new particle at a point in map units, with a random lifetime, born now (Playclock::now()).
  explicit Particle(C3_tpl<float> position);
  // With a chosen lifetime (ms) and birth (a Playclock value).
  Particle(C3_tpl<float> position, std::int32_t lifetime, std::uint32_t birth);

  // The box the model is drawn in, world units.
  Box3_tpl<float> drawn_box() const;

  C3_tpl<float> position;
  std::int32_t lifetime;
  std::uint32_t birth;
  // Wholly inside solid leaves when made: never seen, so not drawn, but aged all the same.
  bool buried = false;
  std::uint16_t cell;
};

class Particles {
 public:
  // Builds the particle model's display list. The model is made, not read: dir (the data
  // directory) is unused, and the call keeps it because the game's design names it so.
  static bool load(std::string dir);

  void add(C3_tpl<float> position);
  void add(const Particle& particle);
  // A new particle on the level's walls, marked when it is buried in them.
  void add(C3_tpl<float> position, const Map& level);
  // Removes every particle past its life, in view or not: the update half of a frame calls it, so what
  // is drawn never decides what lives.
  void age();
  // The same as of time now (a Playclock value).
  void age(std::uint32_t now);
  // Draws the particles inside the view, faded by their age; changes nothing. Only front faces are
  // drawn; buried particles, those of cells hidden behind the walls and, with a crowd in view, those
  // behind the walls' depth over their whole screen rectangle are not drawn.
  void draw();
  // The same pass as of time now (a Playclock value).
  void draw(std::uint32_t now);
  // The same frame drawn the plain way: every particle in view, both sides of every face.
  void draw_all();
  void draw_all(std::uint32_t now);

  // From this many particles in view the walls' depth is read back to leave out those behind it, in
  // place of the cells' queries, which it beat from the fewest they are asked for on every level.
  static constexpr int depth_cull_fewest = Particlecells::fewest_asked;
  // Tests and benchmarks move the mark (0: every frame).
  static void cull_by_depth_from(int in_view);

  std::size_t size() const { return particles.size(); }
  // How many particles the last pass drew.
  int drawn_last() const { return drawn; }
  const std::list<Particle>& list() const { return particles; }

 private:
  std::list<Particle> particles;
  Particlecells cells;
  // The frame's particles inside the view, kept between frames so that drawing allocates nothing.
  std::vector<const Particle*> in_view;
  int drawn = 0;

  void pass(std::uint32_t now, bool culled);
};

}  // namespace drennik
