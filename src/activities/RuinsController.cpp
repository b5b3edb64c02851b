/*
 * Resolves one visit to the ruins per button press. A visit is first checked against energy and
 * health, then decided by random rolls: either health drops to zero, or gold is paid and an
 * upgraded item may follow. Both outcomes meet again at the end, where the event is logged, the
 * message shown and the energy charged.
 */
#include "activities/RuinsController.h"

#include <memory>
#include <string>

#include "activities/TaskController.h"
#include "combat/FightController.h"
#include "engine/Random.h"
#include "engine/Rounding.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Element.h"
#include "game/NumberFormat.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

RuinsController::RuinsController(Services services, engine::Element& page, engine::Button& ruinsBtn)
    : menuController_(services.menuController),
      statsController_(services.statsController),
      taskController_(services.taskController),
      items_(services.items),
      random_(services.random),
      analytics_(services.analytics),
      localisation_(services.localisation) {
  // The task shares this page, and a first visit must find a real task rather than the default.
  page.onEnable.push_back([this] { taskController_.VerifyStats(); });
  ruinsBtn.AddListener([this] { EnterRuins(); });
}

// Price grows by a tenth and is rounded at every step, so repeated calls compound: 100 becomes
// 110, then 121.
void RuinsController::UpgradeDroppedItem(Items::Item& item) {
  item.price = engine::RoundToLong(static_cast<float>(item.price) * 1.1f);
  ++item.level;
  item.attack = Items::UpgradedStat(item.attack);
  item.deff = Items::UpgradedStat(item.deff);
}

void RuinsController::EnterRuins() {
  // Both refusals return before any roll or charge, so a turned-away player loses nothing.
  if (statsController_.GetEnergy() < EnergyCost) {
    menuController_.ShowInfoPopup(localisation_.Get("RUINS_LOWENERGY"));
    return;
  }
  if (statsController_.GetHp() <= 0) {
    menuController_.GoToMenu(PageId::Shaman);
    return;
  }
  const int32_t level = statsController_.GetLevel();
  // All rolls are drawn before the outcome is known, so a deadly visit uses up the gold and item
  // rolls too.
  const int32_t eventRoll = random_.Range(0, 10000);
  const int32_t itemRoll = random_.Range(0, 10000);
  // Widened first: only a hand-edited level could leave int, and it must not wrap.
  const int32_t gold =
      random_.Range(engine::SaturateToInt32(int64_t{level} * 1000), engine::SaturateToInt32(int64_t{level} * 5000));

  std::string message;
  if (eventRoll <= 999) {
    statsController_.SetHp(0);
    message = localisation_.Get("RUINS_DEATH");
  } else {
    message = localisation_.Format("RUINS_GHOST", {ChangeNumber(gold)});
    statsController_.AddGold(gold);
    // The item roll counts only for a survivor, and a full backpack costs the item but not the
    // gold.
    if (itemRoll <= 7499) {
      if (items_.EmptySlots() <= 0) {
        message += localisation_.Get("RUINS_FULLBP");
      } else {
        std::shared_ptr<Items::Item> item = items_.GetRandomItem(level);
        const int32_t upgrades = random_.Range(15, 86);
        // Upgraded before it is added, so the backpack receives the item with its final level and
        // stats.
        for (int32_t i = 0; i < upgrades; ++i) UpgradeDroppedItem(*item);
        items_.AddItem(item);
        message += localisation_.Format("RUINS_DROP", {item->name, int64_t{item->level}});
        // The drop may be the very item the task asks for; the page beside it says so at once.
        taskController_.UpdateInformation();
      }
    }
  }
  analytics_.LogEvent("enter_ruins", {{"player_lvl", int64_t{level}}});
  menuController_.ShowInfoPopup(message);
  // Charged for a death as well as for a find.
  statsController_.AddEnergy(-EnergyCost);
  statsController_.AddRuinDiscovered();
}

}  // namespace vornak
