// What a page's status block shows: the level with its progress, health, energy with its
// regeneration, and gold, as the game manager last read them.
#pragma once

#include <cstdint>

namespace vornak {

struct PlayerBars {
  int32_t level = 0;
  int64_t levelProgress = 0;  // experience gathered towards the next level
  int64_t levelNeeded = 0;    // experience the next level takes; 0 at the top level
  int64_t hp = 0;
  int64_t maxHp = 0;
  int32_t energy = 0;
  int32_t maxEnergy = 0;
  int32_t energyPerSecond = 0;
  int64_t gold = 0;

  bool operator==(const PlayerBars&) const = default;
};

}  // namespace vornak
