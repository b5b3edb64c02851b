// The backpack as a grid of 50 item tiles. Each of the three item pages has its own grid in a fixed
// mode: on the equipment page a tap shows the item and offers to equip it, in the shop it offers to
// sell it, at the blacksmith it offers an upgrade.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "items/ItemServices.h"
#include "items/ItemSlot.h"
#include "items/Items.h"

namespace vornak {

namespace engine {
class Element;
class LayoutLoader;
}  // namespace engine
class BlacksmithController;
class EquipmentStats;
class EquippedController;

class BackpackController : public engine::Component {
 public:
  enum class CurrentMenu : int32_t { Backpack = 0, Shop = 1, Blacksmith = 2 };

  static constexpr int32_t maxChilds = Items::MaxSlots;
  static constexpr int32_t MaxUpgrade = Items::MaxUpgrade;
  static constexpr int32_t columns = 5;

  // Tiles are copies of the ItemSlot template of `itemSlot`, placed in `backpackContainer`, and
  // drawn afresh whenever the container comes into view.
  BackpackController(ItemServices services, const engine::LayoutLoader& itemSlot, engine::Element& backpackContainer,
                     CurrentMenu currentMenu);
  // The other parts of the same page: the stats panel (equipment page only), the equipment slots
  // and the blacksmith (blacksmith page only); each may be absent.
  void Wire(EquipmentStats* equipmentStats, EquippedController* equippedController, BlacksmithController* blacksmith);

  void RefreshInventory();
  // The blacksmith's offer and the mini-game's result for backpack item `tempIndex`.
  void UpgradeItemPopup(int32_t tempIndex, const std::shared_ptr<Items::Item>& inventoryItem);
  void MiniGameResult(bool win, int32_t itemIndex, const std::shared_ptr<Items::Item>& inventoryItem);

  CurrentMenu Mode() const { return currentMenu_; }
  // The tiles in slot order, as the last refresh drew them.
  const std::vector<ItemSlot>& Slots() const { return slots_; }

 private:
  void ItemTap(int32_t index, const std::shared_ptr<Items::Item>& item);
  void Equip(int32_t index, const std::shared_ptr<Items::Item>& item);
  void Sell(int32_t index, const std::shared_ptr<Items::Item>& item);
  // False, after closing the dialog and redrawing, when the list changed since the tap.
  bool StillThere(int32_t index, const std::shared_ptr<Items::Item>& item);

  ItemServices services_;
  const engine::LayoutLoader& itemSlot_;
  engine::Element& backpackContainer_;
  CurrentMenu currentMenu_;
  EquipmentStats* eqStats_ = nullptr;
  EquippedController* equippedController_ = nullptr;
  BlacksmithController* blacksmith_ = nullptr;
  // What the last refresh drew: the backpack list and its tiles.
  Items::InventoryList inventory_;
  std::vector<ItemSlot> slots_;
};

}  // namespace vornak
