// sparks.h: how many of the detector's sparks a player sees from the points of the way out.
#pragma once

#include <vector>

#include "levelkit/figures.h"
#include "levelkit/voxels.h"
#include "levelkit/wayout.h"
#include "math/c3_tpl.h"

// Every point and distance here is in world units: the cube runs 0..80 on each axis, the scale
// the game draws the map at (Tweak::blockscale_f()), the units of the way out and of the cells.
namespace levelkit {

// The view the game sets up: vertical field of view, window shape, near and far planes.
constexpr float view_fov_degrees = 75.0f;
constexpr float view_aspect = 4.0f / 3.0f;
constexpr float view_near = 0.1f;
constexpr float view_far = 250.0f;
// 300 attempts a second and lives of 0 to 20 s: the attempts whose particles are alive at once.
constexpr float store_attempts_alive = 3000.0f;
// The way out is sampled every 2 units, looking 5 units ahead along it.
constexpr float view_spacing = 2.0f;
constexpr float view_lookahead = 5.0f;
// A view with fewer sparks than this shows the player nothing to steer by.
constexpr float dark_below = 20.0f;

struct Spark {
  C3_tpl<float> at;
  C3_tpl<float> normal;  // outward normal of the face it sits on
};

// The particles of a run of detector attempts; each stands for `weight` particles of the store a
// player meets in steady play (3 000 attempts' worth alive).
struct SparkStore {
  long attempts = 0;
  std::vector<Spark> sparks;
  float weight = 0;
};

// Runs the detector's attempts as the game makes them (the pick's random descent, a random face,
// a random point on it), with the game's random numbers seeded with seed first.
SparkStore simulate_store(const Sampler& pick, long attempts = 100000, unsigned seed = 1);

// The sparks a camera at eye looking along direction sees: inside the view, on a face that looks
// toward the eye, and no solid cell on the line between; weighted to the store's size. y is up.
float sparks_in_view(const Voxels& cells, const SparkStore& store, C3_tpl<float> eye,
                     C3_tpl<float> direction);

// Whether the ray from eye along direction leaves the cube without meeting a solid cell.
bool outside_ahead(const Voxels& cells, C3_tpl<float> eye, C3_tpl<float> direction);

// One sampled camera point of the way out.
struct WayView {
  float along = 0;  // distance from the start along the way
  C3_tpl<float> eye;
  C3_tpl<float> direction;  // unit length, toward the point 5 units further on
  bool outside = false;     // the outside lies straight ahead
  float sparks = 0;
};

// The camera points of a way out: every 2 units from its start while the eye is inside the cube;
// past the way's end the look goes on along its last run. Sparks are left at zero.
std::vector<WayView> way_views(const Voxels& cells, const std::vector<C3_tpl<float>>& path);

// Whether the whole view from eye along direction is the outside: every ray of a grid over the game's
// view leaves the cube without meeting a solid cell. A player seeing that takes the level for won.
bool view_all_outside(const Voxels& cells, C3_tpl<float> eye, C3_tpl<float> direction);
// The longest stretch of the way (world units, sampled every quarter unit) along which the view
// looking 5 units ahead is all outside while the eye is still inside the cube.
float blue_stretch(const Voxels& cells, const std::vector<C3_tpl<float>>& path);
// Whether some straight line from p, along one of the 26 directions to a cell's neighbours, leaves
// the cube without meeting a solid cell.
bool sees_outside(const Voxels& cells, C3_tpl<float> p);

struct SparkFigures {
  float start = 0;  // at the start, the best of the six axis directions
  float north = 0;  // at the start looking north (-z), the view a level begins with
  std::vector<WayView> views;
  int counted = 0;  // views without the outside straight ahead
  int dark = 0;     // of those, the ones below dark_below
  float median = 0;
  float dark_share() const { return counted ? static_cast<float>(dark) / static_cast<float>(counted) : 0; }
};

SparkFigures measure_sparks(const Voxels& cells, const SparkStore& store, C3_tpl<float> start,
                            const WayOut& way);

}  // namespace levelkit
