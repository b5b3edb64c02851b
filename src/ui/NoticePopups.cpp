/*
 * Turns signals from the player's stats and the game manager into calls on the menu controller.
 * All the wiring happens in the constructor and the object keeps no state; the handlers hold
 * references, so the objects passed in must outlive the connections.
 */
#include "ui/NoticePopups.h"

#include "game/GameManager.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

NoticePopups::NoticePopups(StatsController& stats, GameManager& gameManager, MenuController& menuController,
                           Localisation& localisation) {
  // Only a level raised by play is a milestone; a level set by a restore or the console is not.
  stats.changed.Connect([&stats, &menuController, &localisation](const StatsController::Change& change) {
    if (change.field != PlayerField::Level || !change.added) return;
    if (const char* phrase = MilestonePhrase(stats.GetLevel())) menuController.ShowInfoPopup(localisation.Get(phrase));
  });
  gameManager.dailyRewardPaid.Connect([&menuController, &localisation](const GameManager::DailyReward& reward) {
    menuController.ShowInfoPopup(
        localisation.Format("DAILY_REWARD", {int64_t{reward.streak}, reward.gold, reward.experience}));
  });
  gameManager.termsNeeded.Connect([&menuController] { menuController.ShowTOSPopup(); });
  gameManager.termsAccepted.Connect([&menuController] { menuController.HideTOSPopup(); });
}

// Matches exact levels only: if a single change takes the level from 4 to 6, the phrase for 5 is
// not shown. The result is a phrase key for Localisation, not display text, and callers must check
// it for null.
const char* NoticePopups::MilestonePhrase(int level) {
  switch (level) {
    case 5:
      return "LEVEL_5";
    case 25:
      return "LEVEL_25";
    case 100:
      return "LEVEL_100";
    case 250:
      return "LEVEL_250";
    case 500:
      return "LEVEL_500";
    case 999:
      return "LEVEL_999";
    case 1337:
      return "LEVEL_1337";
    case 2000:
      return "LEVEL_2000";
    case 4000:
      return "LEVEL_3000";  // the top level's phrase has always been named 3000
    default:
      return nullptr;
  }
}

}  // namespace vornak
