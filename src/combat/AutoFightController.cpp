/*
 * Drives repeated battles as a small state machine held in currentMenu_, with the states "fight",
 * "monsters" and "shaman". StartFight runs one step at once and starts a routine that runs another
 * every StepSeconds; a step makes at most one move between pages. When a price can't be paid, the
 * step returns with the state unchanged, so the next one simply tries again. StopFight cancels the
 * routine and puts the banner, button and particles back.
 */
#include "combat/AutoFightController.h"

#include <algorithm>

#include "activities/ShamanController.h"
#include "combat/FightController.h"
#include "engine/Rounding.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ParticleEmitter.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

AutoFightController::AutoFightController(engine::Scheduler& scheduler, MenuController& menuController,
                                         FightController& fightController, StatsController& statsController,
                                         ShamanController& shamanController, Monsters& monsters, Analytics& analytics,
                                         Localisation& localisation, Elements elements)
    : scheduler_(scheduler),
      menuController_(menuController),
      fightController_(fightController),
      statsController_(statsController),
      shamanController_(shamanController),
      monsters_(monsters),
      analytics_(analytics),
      localisation_(localisation),
      elements_(elements) {}

void AutoFightController::StartFight(int32_t id) {
  // One auto-fight at a time: a second start would step twice as often and never be stopped.
  if (Running()) scheduler_.Cancel(routine_);
  monsterId_ = id;
  monster_ = &monsters_.GetMonster(id);
  if (elements_.snackText) {
    elements_.snackText->SetText(
        localisation_.Format("AUTO_FIGHT_ENABLED", {monster_->name, int64_t{monster_->level}}));
  }
  if (elements_.autoSnack) elements_.autoSnack->SetActive(true);
  if (elements_.autoBtn) elements_.autoBtn->SetInteractable(false);
  // Auto-fight begins from the fight page, so the first step leaves it for the monster list.
  currentMenu_ = "fight";
  if (elements_.particleSystem) elements_.particleSystem->SetEmitting(true);
  analytics_.LogEvent("autofight", {{"monster", monster_->name},
                                    {"monster_lvl", int64_t{monster_->level}},
                                    {"player_lvl", int64_t{statsController_.GetLevel()}}});
  routine_ = scheduler_.StartRoutine(Steps());
  Battle();
}

engine::Routine AutoFightController::Steps() {
  // The loop has no exit of its own; it ends when StopFight or a new StartFight cancels the
  // routine.
  for (;;) {
    co_await engine::WaitSeconds{StepSeconds};
    Battle();
  }
}

void AutoFightController::StopFight() {
  if (elements_.autoSnack) elements_.autoSnack->SetActive(false);
  if (elements_.autoBtn) elements_.autoBtn->SetInteractable(true);
  scheduler_.Cancel(routine_);
  // Zero is the handle's starting value, so the cancelled routine is no longer referred to.
  routine_ = 0;
  if (elements_.particleSystem) elements_.particleSystem->SetEmitting(false);
}

int64_t AutoFightController::HealThreshold(int64_t maxHp, int32_t percent) {
  // A maximum of 250 at 30 percent gives 7500, then 75. The product is taken in 64 bits, before
  // the conversion to float.
  int64_t product = maxHp * percent;
  float share = static_cast<float>(product) / 100.0f;
  int64_t threshold = engine::RoundToLong(share);
  // Past 2^24 the float can round above the maximum itself; at 100 % a full player would then
  // heal forever and never fight again.
  return std::min(threshold, maxHp);
}

void AutoFightController::Battle() {
  if (currentMenu_ == "fight") {
    menuController_.GoToMenu(PageId::Monsters, true, true);
    currentMenu_ = "monsters";
  } else if (currentMenu_ == "monsters") {
    // EnterBattle takes the energy without checking it, so the check has to be made here.
    if (statsController_.GetEnergy() < FightController::FightEnergyCost) return;
    // Health equal to the threshold is enough to fight: with a threshold of 75, 75 goes to battle
    // and 74 goes to the shaman.
    if (statsController_.GetHp() >= HealThreshold(statsController_.GetMaxHp(), statsController_.GetAutoHealValue())) {
      currentMenu_ = "fight";
      fightController_.EnterBattle(monsterId_, true);
    } else {
      menuController_.GoToMenu(PageId::Shaman, false, true);
      currentMenu_ = "shaman";
    }
  } else if (currentMenu_ == "shaman") {
    // A true heal type means paying with energy, false with gold. Each branch compares the balance
    // with the price before asking for the healing.
    if (statsController_.GetHealType()) {
      if (statsController_.GetEnergy() < shamanController_.GetEnergyCost()) return;
      shamanController_.RecoverForEnergy();
    } else {
      if (statsController_.GetGold() < shamanController_.GetGoldCost()) return;
      shamanController_.RecoverForGold();
    }
    // After healing the route goes back through the monster list, so energy and health are
    // measured again before the next fight.
    menuController_.GoToMenu(PageId::Monsters, true, true);
    currentMenu_ = "monsters";
  }
}

}  // namespace vornak
