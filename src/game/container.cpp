// container.cpp: the entity list: create, own, tick, act and draw in the order of creation.
#include "game/container.h"

namespace drennik {

Container::~Container() { clear(); }

void Container::clear() { entities.clear(); }

Entity* Container::create(e_entitytype) {
  // Held by its unique_ptr from the start, so nothing leaks if the append fails.
  auto entity = std::make_unique<Entity>();
  Entity* raw = entity.get();
  entity->set_container(this);
  entities.push_back(std::move(entity));
  return raw;
}

void Container::add(Entity* entity, bool) {
  if (entity == nullptr) return;
  entity->set_container(this);
  entities.emplace_back(entity);
}

void Container::tick(unsigned ms) {
  if (ms == 0) return;
  for (auto& entity : entities) entity->tick(ms);
}

void Container::act(unsigned ms) {
  for (auto& entity : entities) entity->act(ms);
}

void Container::draw() const {
  for (const auto& entity : entities) entity->draw();
}

}  // namespace drennik
