/*
 * Shows the worn items with one fixed tile per item type and lets a tap unequip or upgrade them,
 * depending on the page. RefreshInventory loads the worn list, looks up which entry fills each
 * type and binds the tile to that entry's index and item. SlotTap then opens the unequip dialog or
 * passes the item to the blacksmith. Unequip checks the item and the room in the backpack before
 * it moves anything, then redraws this grid and the backpack's. The index passed around is a
 * position in the worn list, not the type number of the tile.
 */
#include "items/EquippedController.h"

#include <stdexcept>

#include "engine/widgets/Button.h"
#include "engine/widgets/LayoutLoader.h"
#include "game/NumberFormat.h"
#include "items/BackpackController.h"
#include "items/BlacksmithController.h"
#include "items/ItemCatalogue.h"
#include "items/ItemDialog.h"
#include "items/ItemGrid.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "ui/MenuController.h"

namespace vornak {

EquippedController::EquippedController(ItemServices services, const engine::LayoutLoader& itemSlot,
                                       engine::Element& backpackContainer, CurrentMenu currentMenu)
    : services_(services), itemSlot_(itemSlot), backpackContainer_(backpackContainer), currentMenu_(currentMenu) {
  backpackContainer_.onEnable.push_back([this] { RefreshInventory(); });
}

// The two pointers are treated differently when null: a missing backpack grid is skipped on
// redraw, a missing blacksmith makes the upgrade calls throw.
void EquippedController::Wire(BackpackController* backpackController, BlacksmithController* blacksmith) {
  backpackController_ = backpackController;
  blacksmith_ = blacksmith;
}

void EquippedController::RefreshInventory() {
  typesCount_ = Items::TypesCount;
  services_.items.LoadEquippedInventory();
  // The loop below indexes this copy with positions looked up in the service's list, so it must be
  // taken after the load and before any change.
  equippedItems_ = services_.items.GetEquipped();

  if (slots_.size() < static_cast<size_t>(typesCount_)) {
    while (slots_.size() < static_cast<size_t>(typesCount_)) {
      // The number of tiles so far is also the type of the next one, so tile t belongs to type t
      // and takes its name from the same table entry.
      slots_.emplace_back(
          itemSlot_.Instantiate(ItemSlot::TemplateName, backpackContainer_, kItemSlots[slots_.size()].tileName));
    }
    ItemGrid::Arrange(backpackContainer_, columns);
  }

  for (int32_t t = 0; t < typesCount_; ++t) {
    ItemSlot& slot = slots_[static_cast<size_t>(t)];
    slot.TurnEmpty(false);
    // If the only worn item is of type 3, the lookup gives k = 0 for tile 3 and -1 for the others.
    const int32_t k = services_.items.GetEquippedIndexOfType(static_cast<Items::ItemType>(t));
    engine::Button& tile = slot.Tile();
    // Cleared for empty types as well, so a tile whose item was taken off no longer reacts to a
    // tap.
    tile.RemoveAllListeners();
    if (k != -1) {
      // Held by value, because the tap action outlives this loop and compares the item with the
      // list later.
      const std::shared_ptr<Items::Item> item = equippedItems_[static_cast<size_t>(k)];
      slot.SetItemSprite(item->sprite);
      slot.SetLevel(item->level);
      slot.HideLevel(false);
      tile.AddListener([this, k, item] { SlotTap(k, item); });
    } else {
      // Each type has its own empty picture, so the tile is drawn as filled and only its level is
      // hidden.
      slot.SetItemSprite(kItemSlots[t].emptySprite);
      slot.SetLevel(0);
      slot.HideLevel(true);
    }
  }
}

void EquippedController::SlotTap(int32_t k, const std::shared_ptr<Items::Item>& item) {
  switch (currentMenu_) {
    case CurrentMenu::Blacksmith:
      UpgradeItemPopup(k, item);
      break;
    case CurrentMenu::Backpack: {
      const Localisation& text = services_.localisation;
      ItemDialog::Offer(services_.menuController, *item,
                        text.Format("ITEM_INFO_UNEQUIP", {item->name, int64_t{item->level}, ChangeNumber(item->attack),
                                                          ChangeNumber(item->deff), int64_t{item->min_lvl}}),
                        text.Get("UNEQUIP"), [this, k, item] { Unequip(k, item); });
      break;
    }
  }
}

void EquippedController::Unequip(int32_t k, const std::shared_ptr<Items::Item>& item) {
  MenuController& menu = services_.menuController;
  // The worn list may have changed while the dialog was open, and k could then point at another
  // item or past the end.
  if (!ItemDialog::StillAt(services_.items.GetEquipped(), k, item)) {
    menu.HideDialogPopup();
    RefreshInventory();
    return;
  }
  // Room is counted on the saved backpack, even in the first second before the start-up load.
  services_.items.LoadInventory();
  // Checked before the event is logged and the item moved, so a refusal leaves both lists as they
  // were.
  if (services_.items.EmptySlots() <= 0) {
    menu.HideDialogPopup();
    menu.ShowInfoPopup(services_.localisation.Get("BACKPACK_FULL"));
    return;
  }
  services_.analytics.LogEvent("unequip_item", {{Analytics::ParameterItemId, item->id},
                                                {Analytics::ParameterLevel, int64_t{item->level}},
                                                {"attack", int64_t{item->attack}},
                                                {"defence", int64_t{item->deff}}});
  // Unequipping stores the new totals itself.
  services_.items.UnequipItem(k);
  RefreshInventory();
  // The item now lies in the backpack, so that grid is out of date too when the page has one.
  if (backpackController_) backpackController_->RefreshInventory();
  menu.HideDialogPopup();
}

void EquippedController::UpgradeItemPopup(int32_t tempIndex, const std::shared_ptr<Items::Item>& inventoryItem) {
  if (!blacksmith_) throw std::logic_error("these equipment slots have no blacksmith");
  blacksmith_->UpgradeItemPopup(BlacksmithController::Place::Equipped, tempIndex, inventoryItem);
}

// Adds only the Place, which sends a rescued item back to the worn list and not to the backpack.
void EquippedController::MiniGameResult(bool win, int32_t itemIndex,
                                        const std::shared_ptr<Items::Item>& inventoryItem) {
  if (!blacksmith_) throw std::logic_error("these equipment slots have no blacksmith");
  blacksmith_->MiniGameResult(BlacksmithController::Place::Equipped, win, itemIndex, inventoryItem);
}

}  // namespace vornak
