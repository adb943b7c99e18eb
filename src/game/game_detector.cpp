// game_detector.cpp: the particle detector: a random solid leaf, a random face, a random point on it.
#include "base/random.h"
#include "game/game.h"
#include "world/block.h"
#include "world/blockaddress.h"

namespace drennik {

void Game::addparticle() {
  Blockaddress address = map.random();
  const Block* block = address.get_current();
  // Attempts that land on an empty cell are lost, not repeated.
  if (block == nullptr || !block->is_active()) return;
  const int face = Random::sget(6);
  const float r1 = Random::sgetf();
  const float r2 = Random::sgetf();
  C3_tpl<float> u;
  switch (face) {
    case 0:
      u = C3_tpl<float>(r1, 1, r2);
      break;
    case 1:
      u = C3_tpl<float>(r1, 0, r2);
      break;
    case 2:
      u = C3_tpl<float>(0, r1, r2);
      break;
    case 3:
      u = C3_tpl<float>(1, r1, r2);
      break;
    case 4:
      u = C3_tpl<float>(r1, r2, 0);
      break;
    default:
      u = C3_tpl<float>(r1, r2, 1);
      break;
  }
  particles.add(address.get_pos() + address.scale_to_level(u), map);
}

}  // namespace drennik
