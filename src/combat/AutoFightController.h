// Auto-fight: repeats battles against one monster on its own, walking the pages as a player would
// (fight -> monsters -> fight ...), healing at the shaman below the player's threshold and waiting
// whenever energy, gold or health do not allow the next step. A step every 0.5 s until stopped.
#pragma once

#include <cstdint>
#include <string>

#include "combat/Monsters.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"

namespace vornak {

namespace engine {
class Button;
class Element;
class Label;
class ParticleEmitter;
}  // namespace engine
class Analytics;
class FightController;
class Localisation;
class MenuController;
class ShamanController;
class StatsController;

class AutoFightController {
 public:
  struct Elements {
    engine::Button* autoBtn = nullptr;
    engine::Element* autoSnack = nullptr;  // the banner, which is also the back key's overlay
    engine::Label* snackText = nullptr;
    engine::ParticleEmitter* particleSystem = nullptr;
  };

  static constexpr double StepSeconds = 0.5;

  // The health below which a step goes to the shaman: `percent` of the maximum, never above it.
  static int64_t HealThreshold(int64_t maxHp, int32_t percent);

  AutoFightController(engine::Scheduler& scheduler, MenuController& menuController, FightController& fightController,
                      StatsController& statsController, ShamanController& shamanController, Monsters& monsters,
                      Analytics& analytics, Localisation& localisation, Elements elements);

  void StartFight(int32_t id);
  void StopFight();
  bool Running() const { return scheduler_.IsActive(routine_); }
  const std::string& CurrentState() const { return currentMenu_; }

 private:
  void Battle();
  engine::Routine Steps();

  engine::Scheduler& scheduler_;
  MenuController& menuController_;
  FightController& fightController_;
  StatsController& statsController_;
  ShamanController& shamanController_;
  Monsters& monsters_;
  Analytics& analytics_;
  Localisation& localisation_;
  Elements elements_;
  int32_t monsterId_ = 0;
  const Monsters::Monster* monster_ = nullptr;
  engine::TimerHandle routine_ = 0;
  std::string currentMenu_;
};

}  // namespace vornak
