// entity.cpp: the probe's step: marks to movement, movement against the walls, mouse to angles.
#include "game/entity.h"

#include <GL/gl.h>

#include <cmath>

#include "base/config.h"
#include "base/tweak.h"
#include "game/container.h"
#include "game/game.h"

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
  const C3_tpl<float> target = position.get_position() + delta;
  Game* game = container != nullptr ? container->get_game() : nullptr;
  // A loose entity, in no level, has no walls to meet.
  if (Tweak::collisiondetection_i() == 1 && game != nullptr && !game->isvalid(target)) {
    // The whole step is dropped: no sliding along the wall.
    position.set_movement(C3_tpl<float>(0, 0, 0));
    game->wall_contact();
    return false;
  }
  position.set_position(target);
  position.set_movement(C3_tpl<float>(0, 0, 0));
  return true;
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
