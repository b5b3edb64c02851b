/*
 * Builds the shop's tile grid from the item catalogue and carries a tap through to a purchase.
 * Enabling the container throws the grid away and rebuilds it, so the locks follow the player's
 * level at that moment. A tap opens the offer dialog, whose button runs the purchase: gold is
 * checked first, then backpack room, and only then is gold taken and the item added. The
 * backpack's own grid is redrawn afterwards.
 */
#include "items/ShopController.h"

#include <algorithm>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/LayoutLoader.h"
#include "game/NumberFormat.h"
#include "items/BackpackController.h"
#include "items/ItemDialog.h"
#include "items/ItemGrid.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

ShopController::ShopController(ItemServices services, const engine::LayoutLoader& itemSlot,
                               engine::Element& backpackContainer, BackpackController& backpackController)
    : services_(services),
      itemSlot_(itemSlot),
      backpackContainer_(backpackContainer),
      backpackController_(backpackController) {
  backpackContainer_.onEnable.push_back([this] { RefreshInventory(); });
}

void ShopController::RefreshInventory() {
  const int32_t level = services_.stats.GetLevel();
  slots_.clear();
  backpackContainer_.RemoveAllChildren();

  itemList_ = services_.items.GetItemList();
  // Sorts a copy, so the catalogue keeps its indexes; items with equal min_lvl stay in catalogue
  // order.
  std::stable_sort(itemList_.begin(), itemList_.end(),
                   [](const auto& a, const auto& b) { return a->min_lvl < b->min_lvl; });

  auto addTile = [this] {
    engine::Element& tile =
        itemSlot_.Instantiate(ItemSlot::TemplateName, backpackContainer_, std::to_string(slots_.size()));
    // The pointer holds only until the next tile is added, as growing the vector may move the
    // slots.
    return &slots_.emplace_back(tile);
  };
  for (const std::shared_ptr<const Items::Item>& item : itemList_) {
    ItemSlot& slot = *addTile();
    slot.SetItemSprite(item->sprite);
    slot.TurnEmpty(false);
    slot.HideLevel(true);
    // A minimum equal to the level is open: at level 10, 10 is unlocked and 11 is locked.
    slot.ToggleLocked(item->min_lvl > level);
    slot.Tile().RemoveAllListeners();
    slot.Tile().AddListener([this, item] { OfferTap(item); });
  }
  // Blank tiles close the last row.
  while (slots_.size() % columns != 0) addTile();
  // Runs once the blanks are in: 12 items make 15 tiles, three full rows.
  ItemGrid::Arrange(backpackContainer_, columns);
}

void ShopController::OfferTap(const std::shared_ptr<const Items::Item>& item) {
  const std::string text = services_.localisation.FormatText(
      OfferText, {item->name, int64_t{item->level}, ChangeNumber(item->attack), ChangeNumber(item->deff),
                  int64_t{item->min_lvl}, ChangeNumber(item->price)});
  ItemDialog::Offer(services_.menuController, *item, text, services_.localisation.Get("BUY"),
                    [this, item] { Buy(item); });
}

void ShopController::Buy(const std::shared_ptr<const Items::Item>& item) {
  MenuController& menu = services_.menuController;
  if (services_.stats.GetGold() < item->price) {
    menu.HideDialogPopup();
    menu.ShowInfoPopup(services_.localisation.Get("DONT_HAVE_ENOUGH_GOLD"));
    return;
  }
  // The backpack's files may not have been read yet in the first second; its room counts them.
  services_.items.LoadInventory();
  // The count can be negative, so the test is for more than zero.
  if (services_.items.EmptySlots() > 0) {
    services_.analytics.LogEvent(
        "buy_item", {{Analytics::ParameterItemId, item->id}, {"player_lvl", int64_t{services_.stats.GetLevel()}}});
    services_.stats.AddGold(-item->price);
    // Positions in the sorted list differ from catalogue indexes, so the index is looked up by
    // name.
    services_.items.BuyItem(services_.items.GetItemIdByName(item->name));
    backpackController_.RefreshInventory();
    menu.HideDialogPopup();
  } else {
    menu.HideDialogPopup();
    menu.ShowInfoPopup(services_.localisation.Get("BACKPACK_FULL"));
  }
}

}  // namespace vornak
