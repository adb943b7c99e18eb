// entity.cpp: the probe's step: marks to movement, movement against the walls, mouse to angles.
#include "game/entity.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "base/config.h"
#include "base/tweak.h"
#include "game/container.h"
#include "game/game.h"
#include "game/probe.h"

namespace drennik {

namespace {

// Movement amount per millisecond of a tick, before the player speed.
constexpr double amount_per_ms = 0.1;
// Steps whose components add up to less than this are left pending.
constexpr float smallest_step = 0.01f;

}  // namespace

Entity::Entity() { init(); }

void Entity::init() {
  container = nullptr;
  speed = 1.0f;
  forward = false;
  backward = false;
  left = false;
  right = false;
}

void Entity::turn(double dx, double dy) {
  // The sensitivity is in degrees per 100 pixels.
  const double degrees = Config::sensitivity();
  const float yaw = static_cast<float>(dx * degrees / 100.0);
  const float pitch = static_cast<float>(Config::mouse_reverse() * (dy * degrees / 100.0));
  position.rotate(yaw, pitch);
}

void Entity::act(unsigned) {}

void Entity::tick(unsigned ms) {
  const float amount = static_cast<float>(static_cast<double>(ms) * amount_per_ms * speed);
  if (forward) position.move_forward(amount);
  if (backward) position.move_backward(amount);
  // Sideways steps stay level, whatever the pitch.
  position.restrict_movement(C3_tpl<bool>(false, true, false));
  if (left) position.move_left(amount);
  if (right) position.move_right(amount);
  position.restrict_movement(C3_tpl<bool>(false, false, false));
  forward = backward = left = right = false;
  trymove(position.get_movement());
}

bool Entity::trymove(C3_tpl<float> delta) {
  const float size = static_cast<float>(std::fabs(delta.x) + std::fabs(delta.y) + std::fabs(delta.z));
  if (size < smallest_step) return true;
  position.set_movement(C3_tpl<float>(0, 0, 0));
  Game* game = container != nullptr ? container->get_game() : nullptr;
  // A loose entity, in no level, has no walls to meet.
  if (Tweak::collisiondetection_i() != 1 || game == nullptr) {
    position.set_position(position.get_position() + delta);
    return true;
  }
  // However long the tick, the step is tried in parts no longer than the probe's margin, so that it
  // meets every wall on its way: the test only ever looks at where a part ends.
  const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  const int parts = std::max(1, static_cast<int>(std::ceil(length / probe_margin)));
  const C3_tpl<float> part = delta * (1.0f / static_cast<float>(parts));
  C3_tpl<float> at = position.get_position();
  C3_tpl<float> blocked(0, 0, 0);
  for (int i = 0; i < parts; ++i) {
    if (Config::classic_rules()) {
      // As first built: the part that would enter a wall, and all after it, are dropped.
      if (!game->isvalid(at + part)) {
        blocked = part * static_cast<float>(parts - i);
        break;
      }
      at += part;
    } else {
      slide(*game, at, part, blocked);
    }
  }
  position.set_position(at);
  if (blocked == C3_tpl<float>(0, 0, 0)) return true;
  const float taken =
      std::sqrt(blocked.x * blocked.x + blocked.y * blocked.y + blocked.z * blocked.z) / length;
  game->wall_contact(std::min(taken, 1.0f), blocked);
  return false;
}

void Entity::slide(Game& game, C3_tpl<float>& at, C3_tpl<float> part, C3_tpl<float>& blocked) {
  // One axis at a time: what a wall stops along one axis is dropped, the rest goes on along the wall.
  float C3_tpl<float>::*const axes[] = {&C3_tpl<float>::x, &C3_tpl<float>::y, &C3_tpl<float>::z};
  for (float C3_tpl<float>::*axis : axes) {
    if (part.*axis == 0) continue;
    C3_tpl<float> next = at;
    next.*axis += part.*axis;
    if (game.isvalid(next)) {
      at = next;
    } else {
      blocked.*axis += part.*axis;
    }
  }
}

void Entity::draw() const {
  const C3_tpl<float> p = position.get_position();
  const C3_tpl<float> r = position.get_rotation();
  glPushMatrix();
  glTranslatef(p.x, p.y, p.z);
  glRotatef(r.x, -90, 0, 0);
  glRotatef(90 - r.y, 0, -90, 0);
  glRotatef(r.z, 0, 0, -90);
  glPopMatrix();
}

}  // namespace drennik
