// entity.h: a body in the level that gathers move requests each frame and steps once per tick.
#pragma once

#include "game/position.h"
#include "math/c3_tpl.h"

namespace drennik {

class Container;
class Game;

// The kinds of entity a container can make; there is only the probe.
enum e_entitytype { ENTITY_PROBE = 1 };

class Entity {
 public:
  Entity();

  // Container null, speed 1, no marks; the position keeps its values.
  void init();

  C3_tpl<float> get_pos() const { return position.get_position(); }
  C3_tpl<float> get_rot() const { return position.get_rotation(); }
  void set_pos(C3_tpl<float> p) { position.set_position(p); }

  void mark_move_forward() { forward = true; }
  void mark_move_backward() { backward = true; }
  void mark_move_left() { left = true; }
  void mark_move_right() { right = true; }

  // Mouse turning by dx, dy pixels of motion (a pad's stick turns by parts of a pixel): the
  // sensitivity's degrees for every 100 pixels, the vertical way inverted when the player chose so.
  void turn(double dx, double dy);
  void act(unsigned ms);
  // Turns this frame's marks into one step and tries it against the walls.
  void tick(unsigned ms);
  // Moves by delta as far as the walls let it, in parts no longer than the probe's margin: by the rules
  // as first built a part that meets a wall stops the probe there, otherwise it slides along the wall.
  // The share of the step the walls took is reported to the level. False when a wall took any of it;
  // true when it was taken whole or too small to try (then it is left pending).
  bool trymove(C3_tpl<float> delta);
  // Kept because the game's design names it; the game never calls it.
  void draw() const;

  Container* get_container() const { return container; }
  void set_container(Container* c) { container = c; }
  float get_speed() const { return speed; }
  void set_speed(float s) { speed = s; }
  const Position& get_position() const { return position; }
  Position& get_position() { return position; }

 private:
  // One part of a step along the walls: each axis taken where it is free, added to blocked where not.
  static void slide(Game& game, C3_tpl<float>& at, C3_tpl<float> part, C3_tpl<float>& blocked);

  Container* container = nullptr;
  float speed = 1.0f;
  bool forward = false;
  bool backward = false;
  bool left = false;
  bool right = false;
  Position position;
};

}  // namespace drennik
