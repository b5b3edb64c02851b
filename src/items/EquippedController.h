// The nine equipment slots, one per item type, each showing the worn item or the slot's empty
// picture. On the equipment page a tap shows the item and offers to take it off; at the blacksmith
// it offers an upgrade.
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
class BackpackController;
class BlacksmithController;

class EquippedController : public engine::Component {
 public:
  enum class CurrentMenu : int32_t { Backpack = 0, Blacksmith = 1 };

  static constexpr int32_t MaxUpgrade = Items::MaxUpgrade;
  static constexpr int32_t columns = 3;

  EquippedController(ItemServices services, const engine::LayoutLoader& itemSlot, engine::Element& backpackContainer,
                     CurrentMenu currentMenu);
  // The backpack grid and the blacksmith of the same page; the blacksmith only on its own page.
  void Wire(BackpackController* backpackController, BlacksmithController* blacksmith);

  void RefreshInventory();
  // The blacksmith's offer and the mini-game's result for equipped item `tempIndex` (its index in
  // the equipped list, not its slot).
  void UpgradeItemPopup(int32_t tempIndex, const std::shared_ptr<Items::Item>& inventoryItem);
  void MiniGameResult(bool win, int32_t itemIndex, const std::shared_ptr<Items::Item>& inventoryItem);

  CurrentMenu Mode() const { return currentMenu_; }
  // Slot t holds type t.
  const std::vector<ItemSlot>& Slots() const { return slots_; }

  // The number of slots, counted at every refresh.
  int32_t TypesCount() const { return typesCount_; }

 private:
  void SlotTap(int32_t k, const std::shared_ptr<Items::Item>& item);
  void Unequip(int32_t k, const std::shared_ptr<Items::Item>& item);

  ItemServices services_;
  const engine::LayoutLoader& itemSlot_;
  engine::Element& backpackContainer_;
  CurrentMenu currentMenu_;
  BackpackController* backpackController_ = nullptr;
  BlacksmithController* blacksmith_ = nullptr;
  Items::InventoryList equippedItems_;
  std::vector<ItemSlot> slots_;
  int32_t typesCount_ = 0;
};

}  // namespace vornak
