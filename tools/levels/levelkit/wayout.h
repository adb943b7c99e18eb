// wayout.h: the shortest way out of a level for the probe, as straight runs a player can fly.
#pragma once

#include <vector>

#include "game/probe.h"
#include "levelkit/voxels.h"
#include "math/c3_tpl.h"

namespace drennik {
class Map;
}

namespace levelkit {

// The probe's half-edge as the game's collision test sees it.
using drennik::probe_margin;
// Steepest climb and dive the view allows, in degrees above and below the horizon.
constexpr float steepest_climb = 70.0f;
constexpr float steepest_dive = 60.0f;

struct WayOut {
  bool found = false;
  float length = 0;                 // world units
  int turns = 0;                    // changes of direction between the straight runs
  std::vector<C3_tpl<float>> path;  // world units, path[0] = start, last point outside the cube
};

// Searches the empty space for a probe of half-edge 0.12 from start to any point outside the cube.
// Every straight run of the path is free along its whole length and no steeper than the view can
// point, so a player who turns toward the next point and flies straight reaches it.
WayOut find_way_out(const drennik::Map& map, C3_tpl<float> start);
WayOut find_way_out(const Voxels& cells, C3_tpl<float> start);

// Whether the probe can fly straight from a to b without touching a wall (sampled every 0.05 units).
bool segment_free(const Voxels& cells, C3_tpl<float> a, C3_tpl<float> b, float margin = probe_margin);
// Whether a direction lies within the pitch range the probe can look along.
bool steerable(C3_tpl<float> direction);
// Counts the changes of direction (more than a degree) along a path.
int count_turns(const std::vector<C3_tpl<float>>& path);
float path_length(const std::vector<C3_tpl<float>>& path);

}  // namespace levelkit
