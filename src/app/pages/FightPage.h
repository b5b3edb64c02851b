// The fight page: the battle's heading, log and outcome, the buttons to fight again and to fight
// automatically, and the automatic healing settings (gold or energy, and at what share of health),
// which follow the stored values whoever writes them.
#pragma once

#include <cstdint>

#include "combat/FightController.h"
#include "ui/Page.h"

namespace vornak {

namespace engine {
class InputField;
class Label;
class ScrollArea;
}  // namespace engine
class Analytics;
class StatsController;

class FightPage : public Page {
 public:
  FightPage(const Refs& refs, FightController& fightController, StatsController& stats, Analytics& analytics);

  // What the fight controller draws into.
  static FightController::Elements BattleElements(engine::Element& root);
  static engine::Button& AutoButton(engine::Element& root);

  void Start() override;
  // The log of a long battle is taller than its window: after the text changes, the scroll area's
  // content grows with it and starts at the top.
  void FitBattleLog();

  engine::Element& healTypeGold;
  engine::Element& healTypeEnergy;
  engine::InputField& healInput;

 private:
  void ShowHealType(bool energy);

  StatsController& stats_;
  engine::Label& battleLog_;
  engine::ScrollArea& logArea_;
  uint64_t battleLogRevision_ = 0;
};

}  // namespace vornak
