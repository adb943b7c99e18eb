// figures.h: what a level is like to play: where the detector's particles land, lines out of the start.
#pragma once

#include <functional>
#include <vector>

#include "levelkit/voxels.h"
#include "math/c3_tpl.h"

namespace drennik {
class Map;
}

namespace levelkit {

// One detector pick: a leaf's minimum corner and edge in map units (the cube is 0..1), and
// whether it is solid (only solid leaves get a particle).
struct Pick {
  bool solid = false;
  C3_tpl<float> corner;
  float size = 0;
};

// Draws one pick the way the game's detector does, from the game's random numbers.
using Sampler = std::function<Pick()>;

struct Landing {
  long attempts = 0;
  long landed = 0;   // attempts that put a particle down
  long visible = 0;  // particles on a face that looks into open space inside the cube
  long near = 0;     // particles within 10 units of the way out
  long seen = 0;     // particles on a face that the start looks at with nothing solid between
  float visible_share() const { return attempts ? static_cast<float>(visible) / attempts : 0; }
  float seen_share() const { return attempts ? static_cast<float>(seen) / attempts : 0; }
  float near_share() const { return attempts ? static_cast<float>(near) / attempts : 0; }
};

// One detector attempt as the game makes it: a pick, then a face and a point on it. False when the
// pick is an empty leaf (the attempt is lost); else at is the particle in world units, normal its face's.
bool detector_attempt(const Sampler& pick, C3_tpl<float>& at, C3_tpl<float>& normal);

// Runs the detector's attempts as the game makes them (pick, face, two numbers) and counts where
// the particles land; shares are of all attempts. The random numbers are seeded with seed first.
// way[0] is where the player looks from for the seen count.
Landing simulate_detector(const Voxels& cells, const Sampler& pick, const std::vector<C3_tpl<float>>& way,
                          long attempts, unsigned seed, float near_distance = 10.0f);

// Whether nothing solid lies on the straight line from a to b (sampled every 0.1 units).
bool line_of_sight(const Voxels& cells, C3_tpl<float> a, C3_tpl<float> b);

// The detector's picks from the octree the cells make, for sources that are not yet a level file:
// at every split block the solid children and the split ones share the chances evenly.
Sampler cell_sampler(const Voxels& cells);

// The detector's picks from a loaded level: Map::random, as the game's detector calls it.
Sampler map_sampler(drennik::Map& map);

// Whether some straight, steerable line from start reaches open space outside the cube.
bool straight_line_out(const Voxels& cells, C3_tpl<float> start, int directions = 20000);

float distance_to_path(C3_tpl<float> p, const std::vector<C3_tpl<float>>& path);

}  // namespace levelkit
