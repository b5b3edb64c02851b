/*
 * Sells a full heal for one of two currencies. Enabling the page runs RefreshButtons, which has
 * RefreshCost read health from StatsController, store the missing amount and both prices in public
 * fields, and then writes the prices to the two labels. The recover methods charge these stored
 * numbers without working them out again, so a refresh has to come before a heal.
 */
#include "activities/ShamanController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/widgets/Element.h"
#include "engine/widgets/Label.h"
#include "game/NumberFormat.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

ShamanController::ShamanController(StatsController& statsController, MenuController& menuController,
                                   Analytics& analytics, Localisation& localisation, engine::Element& page,
                                   engine::Label& goldText, engine::Label& energyText)
    : statsController_(statsController),
      menuController_(menuController),
      analytics_(analytics),
      localisation_(localisation),
      goldText_(goldText),
      energyText_(energyText) {
  page.onEnable.push_back([this] { RefreshButtons(); });
}

// With 50 of 200 health, 150 is missing: gold is 150 / 2 = 75, the share is 0.75, and energy is 75
// / 2 = 37, rounded down.
ShamanController::Costs ShamanController::CostsFor(int64_t hp, int64_t maxHp) {
  Costs costs;
  // The cap comes before the halving, so gold tops out at 50000.
  costs.gold = std::min<int64_t>(maxHp - hp, 100000) / 2;
  float share = 1.0f - static_cast<float>(hp) / static_cast<float>(maxHp);
  float percent = share * 100.0f;
  // A level with no health at all (only a hand-edited save) must not turn into a wild price.
  costs.energy = (std::isfinite(percent) && std::abs(percent) < 2e9f ? static_cast<int32_t>(percent) : 0) / 2;
  return costs;
}

void ShamanController::RefreshCost() {
  int64_t hp = statsController_.GetHp();
  int64_t maxHp = statsController_.GetMaxHp();
  diff = maxHp - hp;
  const Costs costs = CostsFor(hp, maxHp);
  goldCost = costs.gold;
  energyCost = costs.energy;
}

void ShamanController::RefreshButtons() {
  RefreshCost();
  goldText_.SetText(localisation_.Format("SHAMAN_RECOVER_GOLD", {ChangeNumber(goldCost)}));
  energyText_.SetText(localisation_.Format("SHAMAN_RECOVER_ENERGY", {int64_t{energyCost}}));
}

int64_t ShamanController::GetGoldCost() {
  RefreshCost();
  return goldCost;
}

int32_t ShamanController::GetEnergyCost() {
  RefreshCost();
  return energyCost;
}

// Shared by both heals. The event must be logged with `diff` from the last refresh, the health
// missing before SetHp fills it up.
void ShamanController::Healed(const char* currency, int64_t cost) {
  analytics_.LogEvent("heal", {{"currency", std::string(currency)},
                               {"cost", cost},
                               {"hp_amount", diff},
                               {"player_lvl", int64_t{statsController_.GetLevel()}}});
  statsController_.SetHp(statsController_.GetMaxHp());
}

void ShamanController::RecoverForGold() {
  if (goldCost == 0) {
    menuController_.ShowInfoPopup(localisation_.Get("HEALED"));
    return;
  }
  if (statsController_.GetGold() < goldCost) {
    menuController_.ShowInfoPopup(localisation_.Get("DONT_HAVE_ENOUGH_GOLD"));
    return;
  }
  // The cost fields are passed on and deducted before they are cleared below; clearing them first
  // would make the heal free and log a cost of 0.
  Healed("gold", goldCost);
  statsController_.AddGold(-goldCost);
  energyCost = 0;
  goldCost = 0;
  RefreshButtons();
}

void ShamanController::RecoverForEnergy() {
  if (energyCost == 0) {
    menuController_.ShowInfoPopup(localisation_.Get("HEALED"));
    return;
  }
  if (statsController_.GetEnergy() < energyCost) {
    menuController_.ShowInfoPopup(localisation_.Get("HEALED_LOWENERGY"));
    return;
  }
  Healed("energy", energyCost);
  statsController_.AddEnergy(-energyCost);
  energyCost = 0;
  goldCost = 0;
  RefreshButtons();
}

}  // namespace vornak
