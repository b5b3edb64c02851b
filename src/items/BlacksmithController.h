// The blacksmith's upgrades, for backpack and worn items alike: the offer of one more level for
// gold, the draw, and the rescue mini-game after a failure. The two grids of the blacksmith page
// hand their taps and the mini-game's results here; they differ only in the list the item is in
// and in that worn items also count towards attack and defence.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "items/ItemServices.h"
#include "items/Items.h"

namespace vornak {

namespace engine {
class Random;
}
class BackpackController;
class BlacksmithMiniGame;
class EquippedController;

class BlacksmithController : public engine::Component {
 public:
  enum class Place { Backpack, Equipped };

  // Out of 1000 draws, those below this succeed; items below safeLevel never fail.
  static constexpr int32_t chance = 970;
  static constexpr int32_t safeLevel = 10;
  // Whether a step on an item of `level` fails, for a draw in 0…999.
  static bool StepFails(int32_t draw, int32_t level) { return draw >= chance && level >= safeLevel; }
  // The success figure the offer shows, kept apart from the real rate on purpose.
  static constexpr int32_t shownChance = 95;

  // One offer, fixed when it opens: the item, its index in its list and the next level's numbers.
  struct Offer {
    std::shared_ptr<Items::Item> inventoryItem;
    int32_t tempIndex = 0;
    Items::Upgrade upgrade;
  };

  BlacksmithController(ItemServices services, engine::Random& random, BlacksmithMiniGame& blacksmithMiniGame);
  // The blacksmith page's backpack grid and equipment slots.
  void Wire(BackpackController& backpack, EquippedController& equipped);

  void UpgradeItemPopup(Place place, int32_t tempIndex, const std::shared_ptr<Items::Item>& inventoryItem);
  void MiniGameResult(Place place, bool win, int32_t itemIndex, const std::shared_ptr<Items::Item>& inventoryItem);

 private:
  void Upgrade(Place place, const Offer& offer);
  const Items::InventoryList& List(Place place) const;
  void Refresh(Place place);

  ItemServices services_;
  engine::Random& random_;
  BlacksmithMiniGame& blacksmithMiniGame_;
  BackpackController* backpack_ = nullptr;
  EquippedController* equipped_ = nullptr;
};

}  // namespace vornak
