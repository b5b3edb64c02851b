/*
 * Carries an upgrade from offer to outcome for an item in either list. UpgradeItemPopup works out
 * the next level and opens a dialog whose confirm action is Upgrade, which checks the item and the
 * gold, draws, takes the payment and then either raises the item or removes it and starts the
 * mini-game. The mini-game answers through the grid it was given, which calls MiniGameResult with
 * its own Place, and a win puts the item back. Place selects the list and the grid to redraw at
 * each step. Wire must come before the first confirmed upgrade or mini-game result, since Refresh
 * throws without both grids.
 */
#include "items/BlacksmithController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Random.h"
#include "game/NumberFormat.h"
#include "items/BackpackController.h"
#include "items/BlacksmithMiniGame.h"
#include "items/EquippedController.h"
#include "items/ItemDialog.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

BlacksmithController::BlacksmithController(ItemServices services, engine::Random& random,
                                           BlacksmithMiniGame& blacksmithMiniGame)
    : services_(services), random_(random), blacksmithMiniGame_(blacksmithMiniGame) {}

void BlacksmithController::Wire(BackpackController& backpack, EquippedController& equipped) {
  backpack_ = &backpack;
  equipped_ = &equipped;
}

// Fetched anew at each call, so checks and insertions work on the list as it is now.
const Items::InventoryList& BlacksmithController::List(Place place) const {
  return place == Place::Backpack ? services_.items.GetInventory() : services_.items.GetEquipped();
}

void BlacksmithController::Refresh(Place place) {
  if (!backpack_ || !equipped_) throw std::logic_error("the blacksmith is not wired to its page");
  if (place == Place::Backpack)
    backpack_->RefreshInventory();
  else
    equipped_->RefreshInventory();
}

void BlacksmithController::UpgradeItemPopup(Place place, int32_t tempIndex,
                                            const std::shared_ptr<Items::Item>& inventoryItem) {
  MenuController& menu = services_.menuController;
  const Localisation& text = services_.localisation;
  // Empty when the item has no further level. The dialog is closed first in that case, since an
  // offer for the previous step may still be open after a success.
  const std::optional<Items::Upgrade> next = Items::NextUpgrade(*inventoryItem);
  if (!next) {
    menu.HideDialogPopup();
    menu.ShowInfoPopup(text.Get("ITEM_MAXED"));
    return;
  }
  const Items::Item& item = *inventoryItem;
  // The offer is copied into the confirm action, so the player pays the cost and gets the numbers
  // shown, and the shared pointer keeps the item alive meanwhile.
  Offer offer{inventoryItem, tempIndex, *next};
  ItemDialog::Offer(
      menu, item,
      text.Format("ITEM_UPGRADE", {item.name, int64_t{item.level}, int64_t{next->level}, ChangeNumber(item.attack),
                                   ChangeNumber(next->attack), ChangeNumber(item.deff), ChangeNumber(next->deff),
                                   ChangeNumber(next->cost), int64_t{shownChance}}),
      text.Get("UPGRADE"), [this, place, offer] { Upgrade(place, offer); });
}

void BlacksmithController::Upgrade(Place place, const Offer& offer) {
  MenuController& menu = services_.menuController;
  Items& items = services_.items;
  if (!ItemDialog::StillAt(List(place), offer.tempIndex, offer.inventoryItem)) {
    menu.HideDialogPopup();
    Refresh(place);
    return;
  }
  const Items::Upgrade& next = offer.upgrade;
  // Gold equal to the cost is enough: with 500 gold a step for 500 goes ahead and leaves 0.
  if (services_.stats.GetGold() < next.cost) {
    menu.HideDialogPopup();
    menu.ShowInfoPopup(services_.localisation.Get("DONT_HAVE_ENOUGH_GOLD"));
    return;
  }
  // Drawn only after both checks, so a refused upgrade uses up no random number.
  const int32_t r = random_.Range(0, 1000);
  // Paid whatever comes of it.
  services_.stats.AddGold(-next.cost);

  Items::Item& item = *offer.inventoryItem;
  // At level 10 a draw of 969 succeeds and 970 fails, which makes 30 failures in 1000; at level 9
  // even 999 succeeds.
  if (StepFails(r, item.level)) {
    services_.analytics.LogEvent("upgrade_item", {{Analytics::ParameterItemId, item.id},
                                                  {Analytics::ParameterLevel, int64_t{next.level}},
                                                  {Analytics::ParameterSuccess, std::string("fail")}});
    // Just one of the two grids is passed, and that choice is how the result finds its way back to
    // the same list.
    blacksmithMiniGame_.StartMiniGame(offer.tempIndex, item.level, offer.inventoryItem,
                                      place == Place::Backpack ? backpack_ : nullptr,
                                      place == Place::Equipped ? equipped_ : nullptr);
    // Taken at once and saved so: only the mini-game can bring it back.
    if (place == Place::Backpack) {
      items.RemoveItem(offer.tempIndex);
    } else {
      // A worn item counts towards attack and defence, so the totals must be worked out again as
      // soon as it is gone.
      items.RemoveEquippedItem(offer.tempIndex);
      items.RefreshCurrentStats();
    }
    // Under the mini-game, but no tile may go on offering the item that is gone.
    Refresh(place);
    return;
  }

  services_.analytics.LogEvent("upgrade_item", {{Analytics::ParameterItemId, item.id},
                                                {Analytics::ParameterLevel, int64_t{next.level}},
                                                {Analytics::ParameterSuccess, std::string("success")}});
  // Built before the list is changed, while item.level is still the level the step started from.
  menu.ShowBlacksmithStatus(
      services_.localisation.Format("BLACKSMITH_SUCCESS", {int64_t{item.level}, int64_t{next.level}}));
  if (place == Place::Backpack)
    items.UpgradeItem(offer.tempIndex, next.level, next.attack, next.deff, next.price);
  else
    items.UpgradeEquippedItem(offer.tempIndex, next.level, next.attack, next.deff, next.price);
  Refresh(place);
  // Leads straight on to the next step, or to the maxed message after the last one, without a new
  // tap.
  UpgradeItemPopup(place, offer.tempIndex, offer.inventoryItem);
  if (place == Place::Equipped) items.RefreshCurrentStats();
}

void BlacksmithController::MiniGameResult(Place place, bool win, int32_t itemIndex,
                                          const std::shared_ptr<Items::Item>& inventoryItem) {
  MenuController& menu = services_.menuController;
  const Localisation& text = services_.localisation;
  if (win) {
    // Back where it was; the list cannot have changed under the mini-game, but an index past its
    // end must not cost the player the item.
    const auto at = static_cast<int32_t>(std::min(static_cast<size_t>(std::max(itemIndex, 0)), List(place).size()));
    if (place == Place::Backpack)
      services_.items.InsertItem(at, inventoryItem);
    else
      services_.items.InsertEquippedItem(at, inventoryItem);
    Refresh(place);
    menu.HideDialogPopup();
    menu.ShowInfoPopup(text.Get("ITEM_RESCUED"));
    // Uses the corrected index, because a later confirm compares it with the item's place in the
    // list.
    UpgradeItemPopup(place, at, inventoryItem);
    if (place == Place::Equipped) services_.items.RefreshCurrentStats();
  } else {
    // Nothing is deleted here: the item left its list when the upgrade failed, and it is simply
    // not put back.
    Refresh(place);
    menu.HideDialogPopup();
    menu.ShowInfoPopup(text.Get("ITEM_NOT_RESCUED"));
  }
  // The level here is the one the item has kept, while upgrade_item logs the level that was aimed
  // for.
  services_.analytics.LogEvent("blacksmith_minigame",
                               {{Analytics::ParameterItemId, inventoryItem->id},
                                {Analytics::ParameterLevel, int64_t{inventoryItem->level}},
                                {Analytics::ParameterSuccess, std::string(win ? "win" : "lose")}});
}

}  // namespace vornak
