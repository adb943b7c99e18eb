// container.h: owns a level's entities in creation order and steps them together.
#pragma once

#include <list>
#include <memory>

#include "game/entity.h"

namespace drennik {

class Game;

class Container {
 public:
  Container() = default;
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // Destroys every entity and empties the list.
  void clear();
  void set_game(Game* g) { game = g; }
  Game* get_game() const { return game; }

  // A new probe, owned by this container; the type selects nothing.
  Entity* create(e_entitytype type);
  // Takes ownership of entity and appends it; the flag changes nothing.
  void add(Entity* entity, bool flag);

  // A tick of 0 ms reaches no entity.
  void tick(unsigned ms);
  void act(unsigned ms);
  // Kept because the game's design names it; the game never calls it.
  void draw() const;

  std::size_t size() const { return entities.size(); }

 private:
  std::list<std::unique_ptr<Entity>> entities;
  Game* game = nullptr;
};

}  // namespace drennik
