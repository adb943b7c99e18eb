// game_sensor.cpp: the probe's own sparks: the near sensor's rays, and the marks a touch leaves on the
// wall it met, so that a wall at arm's length reads as a surface and a touch shows where.
#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/probe.h"

namespace drennik {

namespace {

// Rays each time the detector fires. Rays spread evenly over all directions, so a near wall gets as
// many sparks on screen as a far one: this many put about ten sparks on the part of a wall one unit
// ahead that is in view within two seconds, a surface with the dark between them (30 made it a solid
// sheet in three).
constexpr int sensor_rays = 18;
// How far the rays reach (world units).
constexpr float sensor_reach = 7.0f;
// A spark whose model comes nearer than this to the eye would hide most of the view, or hold the eye
// (the particle pass and the editor's walk then draw it differently): none is dropped there.
constexpr float nearest_spark = 0.3f;
// A touch: this many sparks, at least once every so many milliseconds of contact, on the wall around
// the point met, between these distances from it along the wall.
constexpr int contact_count = 3;
constexpr unsigned contact_every_ms = 250;
constexpr float contact_nearest = 0.9f;
constexpr float contact_farthest = 1.5f;

// A direction evenly spread over the sphere: a point of the cube kept when it falls inside the ball,
// then brought out to its surface. Only sums, products and a square root, each rounded the same on
// every machine, so a recorded run plays back the same in the browser.
C3_tpl<float> random_direction() {
  for (;;) {
    // One draw a statement: the order of a call's arguments is the compiler's to choose.
    const float x = 2 * Random::sgetf() - 1;
    const float y = 2 * Random::sgetf() - 1;
    const float z = 2 * Random::sgetf() - 1;
    const C3_tpl<float> p(x, y, z);
    const float square = p.x * p.x + p.y * p.y + p.z * p.z;
    if (square <= 1 && square > 1e-4f) return p * (1.0f / std::sqrt(square));
  }
}

float length(C3_tpl<float> v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Whether a spark at point (world units) would be drawn too near the eye: the distance from the eye to
// the box its model is drawn in.
bool too_near(C3_tpl<float> eye, C3_tpl<float> point) {
  const Box3_tpl<float> box = Particle(point * (1.0f / Tweak::blockscale_f()), 0, 0).drawn_box();
  const auto gap = [](float e, float lo, float hi) { return e < lo ? lo - e : (e > hi ? e - hi : 0.0f); };
  const C3_tpl<float> d(gap(eye.x, box.min.x, box.max.x), gap(eye.y, box.min.y, box.max.y),
                        gap(eye.z, box.min.z, box.max.z));
  return length(d) < nearest_spark;
}

}  // namespace

void Game::sense() {
  const C3_tpl<float> eye = player->get_pos();
  const float to_map = 1.0f / Tweak::blockscale_f();
  for (int i = 0; i < sensor_rays; ++i) {
    const C3_tpl<float> direction = random_direction();
    const float distance = map.ray(eye, direction, sensor_reach);
    if (distance < 0) continue;
    const C3_tpl<float> hit = eye + direction * distance;
    if (too_near(eye, hit)) continue;
    particles.add(hit * to_map, map);
  }
}

void Game::contact_sparks(C3_tpl<float> toward) {
  if (elapsed < contact_sparks_due) return;
  contact_sparks_due = elapsed + contact_every_ms;
  const float reach = length(toward);
  if (reach == 0) return;
  const C3_tpl<float> normal = toward * (1.0f / reach);
  const C3_tpl<float> eye = player->get_pos();
  const float to_map = 1.0f / Tweak::blockscale_f();
  for (int i = 0; i < contact_count; ++i) {
    // A direction along the wall: a random one less its part across the wall.
    C3_tpl<float> side = random_direction();
    const float across = side.x * normal.x + side.y * normal.y + side.z * normal.z;
    side = side - normal * across;
    const float side_length = length(side);
    if (side_length < 1e-3f) continue;
    const float offset = contact_nearest + (contact_farthest - contact_nearest) * Random::sgetf();
    const C3_tpl<float> from = eye + side * (offset / side_length);
    // From beside the probe towards the wall it met; a start inside another wall drops nothing.
    const float distance = map.ray(from, normal, probe_margin + reach + 1.0f);
    if (distance <= 0) continue;
    const C3_tpl<float> hit = from + normal * distance;
    if (too_near(eye, hit)) continue;
    particles.add(hit * to_map, map);
  }
}

}  // namespace drennik
