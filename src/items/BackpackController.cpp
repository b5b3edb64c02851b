/*
 * Draws the backpack list onto a reused set of tiles and turns a tap on one into the action its
 * page offers. RefreshInventory loads and copies the list, then binds each filled tile to its
 * index and item. ItemTap opens a dialog or hands over to the blacksmith, and the dialog's confirm
 * action runs Equip or Sell. Those two first check that the item is still at the tapped index,
 * because the list may have changed while the dialog was open, and they redraw after changing it.
 * Wire must have supplied a blacksmith before a tap in blacksmith mode.
 */
#include "items/BackpackController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/LayoutLoader.h"
#include "game/NumberFormat.h"
#include "items/BlacksmithController.h"
#include "items/EquipmentStats.h"
#include "items/EquippedController.h"
#include "items/ItemDialog.h"
#include "items/ItemGrid.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

BackpackController::BackpackController(ItemServices services, const engine::LayoutLoader& itemSlot,
                                       engine::Element& backpackContainer, CurrentMenu currentMenu)
    : services_(services), itemSlot_(itemSlot), backpackContainer_(backpackContainer), currentMenu_(currentMenu) {
  // The callback holds a bare this, so the controller must live as long as the container can still
  // be enabled.
  backpackContainer_.onEnable.push_back([this] { RefreshInventory(); });
}

void BackpackController::Wire(EquipmentStats* equipmentStats, EquippedController* equippedController,
                              BlacksmithController* blacksmith) {
  eqStats_ = equipmentStats;
  equippedController_ = equippedController;
  blacksmith_ = blacksmith;
}

void BackpackController::RefreshInventory() {
  const int32_t level = services_.stats.GetLevel();
  // A page opened in the first second shows the saved items, not the lists still empty until the
  // start-up load (which then finds them read and changes nothing).
  services_.items.LoadInventory();
  inventory_ = services_.items.GetInventory();
  if (currentMenu_ == CurrentMenu::Backpack && eqStats_) eqStats_->RefreshStats();

  // Tiles are made on the first refresh and kept; later refreshes find all 50 and only redraw
  // them, so the grid is arranged once.
  if (slots_.size() < static_cast<size_t>(maxChilds)) {
    while (slots_.size() < static_cast<size_t>(maxChilds)) {
      engine::Element& tile =
          itemSlot_.Instantiate(ItemSlot::TemplateName, backpackContainer_, std::to_string(slots_.size()));
      slots_.emplace_back(tile);
    }
    ItemGrid::Arrange(backpackContainer_, columns);
  }

  // Items past the last tile stay in the list but are not drawn, which keeps slots_[i] in range
  // below.
  const size_t shown = std::min(inventory_.size(), static_cast<size_t>(maxChilds));
  for (size_t i = 0; i < shown; ++i) {
    const std::shared_ptr<Items::Item>& item = inventory_[i];
    ItemSlot& slot = slots_[i];
    slot.SetItemSprite(item->sprite);
    slot.SetLevel(item->level);
    slot.TurnEmpty(false);
    // Only a mark on the tile: a locked item can still be tapped and sold, and Equip makes its own
    // level check.
    slot.ToggleLocked(level < item->min_lvl);
    engine::Button& tile = slot.Tile();
    // Tiles are reused, so without this a tap would also run the actions bound by earlier
    // refreshes, with their old indices.
    tile.RemoveAllListeners();
    tile.AddListener([this, index = static_cast<int32_t>(i), item] { ItemTap(index, item); });
  }
  // Tiles behind the last item lose their action too, or a tap would still offer an item that has
  // moved or gone.
  for (size_t i = shown; i < slots_.size(); ++i) {
    slots_[i].Tile().RemoveAllListeners();
    if (!slots_[i].IsEmpty()) slots_[i].TurnEmpty(true);
  }
}

// The index says where the item was when the tile was drawn, the pointer which item it was; both
// go on into the confirm action, so that it can tell whether they still match.
void BackpackController::ItemTap(int32_t index, const std::shared_ptr<Items::Item>& item) {
  const Localisation& text = services_.localisation;
  switch (currentMenu_) {
    case CurrentMenu::Blacksmith:
      UpgradeItemPopup(index, item);
      break;
    case CurrentMenu::Shop: {
      const int64_t sale = Items::SalePrice(*item);
      ItemDialog::Offer(
          services_.menuController, *item,
          text.Format("ITEM_SELL", {ChangeNumber(sale), item->name, int64_t{item->level}, ChangeNumber(item->attack),
                                    ChangeNumber(item->deff), int64_t{item->min_lvl}, ChangeNumber(sale)}),
          text.Get("SELL"), [this, index, item] { Sell(index, item); });
      break;
    }
    case CurrentMenu::Backpack:
      ItemDialog::Offer(services_.menuController, *item,
                        text.Format("ITEM_INFO", {item->name, int64_t{item->level}, ChangeNumber(item->attack),
                                                  ChangeNumber(item->deff), int64_t{item->min_lvl}}),
                        text.Get("EQUIP"), [this, index, item] { Equip(index, item); });
      break;
  }
}

// Compares with the live list, not with the copy in inventory_, which is only as fresh as the last
// redraw.
bool BackpackController::StillThere(int32_t index, const std::shared_ptr<Items::Item>& item) {
  if (ItemDialog::StillAt(services_.items.GetInventory(), index, item)) return true;
  services_.menuController.HideDialogPopup();
  RefreshInventory();
  return false;
}

void BackpackController::Equip(int32_t index, const std::shared_ptr<Items::Item>& item) {
  if (!StillThere(index, item)) return;
  MenuController& menu = services_.menuController;
  // The level is read again at the moment of confirming. An item for level 10 can be worn at level
  // 10 but not at 9.
  if (services_.stats.GetLevel() < item->min_lvl) {
    menu.HideDialogPopup();
    menu.ShowInfoPopup(services_.localisation.Get("LEVEL_TOO_LOW"));
    return;
  }
  services_.analytics.LogEvent("equip_item", {{Analytics::ParameterItemId, item->id},
                                              {Analytics::ParameterLevel, int64_t{item->level}},
                                              {"attack", int64_t{item->attack}},
                                              {"defence", int64_t{item->deff}}});
  // Equipping stores the new totals, and the refresh below shows them.
  services_.items.EquipItem(index);
  // The item has left one list for the other, so both grids are redrawn; a page without equipment
  // slots skips the second.
  RefreshInventory();
  if (equippedController_) equippedController_->RefreshInventory();
  menu.HideDialogPopup();
}

void BackpackController::Sell(int32_t index, const std::shared_ptr<Items::Item>& item) {
  // A repeated confirm ends here once the item has left its place, so it is not paid for twice.
  if (!StillThere(index, item)) return;
  const int64_t sale = Items::SalePrice(*item);
  services_.analytics.LogEvent("sell_item", {{Analytics::ParameterItemId, item->id},
                                             {Analytics::ParameterLevel, int64_t{item->level}},
                                             {Analytics::ParameterPrice, sale}});
  services_.stats.AddGold(sale);
  services_.items.SellItem(index);
  RefreshInventory();
  services_.menuController.HideDialogPopup();
}

void BackpackController::UpgradeItemPopup(int32_t tempIndex, const std::shared_ptr<Items::Item>& inventoryItem) {
  // Only blacksmith mode leads here from a tap, so a missing blacksmith is a wiring mistake and
  // not a state of play.
  if (!blacksmith_) throw std::logic_error("this backpack grid has no blacksmith");
  blacksmith_->UpgradeItemPopup(BlacksmithController::Place::Backpack, tempIndex, inventoryItem);
}

void BackpackController::MiniGameResult(bool win, int32_t itemIndex,
                                        const std::shared_ptr<Items::Item>& inventoryItem) {
  if (!blacksmith_) throw std::logic_error("this backpack grid has no blacksmith");
  blacksmith_->MiniGameResult(BlacksmithController::Place::Backpack, win, itemIndex, inventoryItem);
}

}  // namespace vornak
