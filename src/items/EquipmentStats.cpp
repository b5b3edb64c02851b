/*
 * Writes attack and defence, read from the statistics controller at each redraw, into one
 * localised label.
 */
#include "items/EquipmentStats.h"

#include "engine/widgets/Label.h"
#include "game/NumberFormat.h"
#include "services/Localisation.h"
#include "state/StatsController.h"

namespace vornak {

EquipmentStats::EquipmentStats(StatsController& statsController, Localisation& localisation, engine::Label& statsText)
    : statsController_(statsController), localisation_(localisation), statsText_(statsText) {
  statsText_.onEnable.push_back([this] { RefreshStats(); });
  localisation_.languageChanged.Connect([this] {
    // A hidden panel can skip the language change, because onEnable redraws it when it next comes
    // into view.
    if (statsText_.ActiveInHierarchy()) RefreshStats();
  });
}

void EquipmentStats::RefreshStats() {
  statsText_.SetText(localisation_.Format(
      "EQ_STATS", {ChangeNumber(statsController_.GetAttack()), ChangeNumber(statsController_.GetDefence())}));
}

}  // namespace vornak
