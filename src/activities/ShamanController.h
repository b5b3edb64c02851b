// The shaman: restores health to the maximum for gold or for energy, both priced by the health
// missing. The prices are cached by the last refresh and read by the heals.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Element;
class Label;
}  // namespace engine
class Analytics;
class Localisation;
class MenuController;
class StatsController;

class ShamanController : public engine::Component {
 public:
  ShamanController(StatsController& statsController, MenuController& menuController, Analytics& analytics,
                   Localisation& localisation, engine::Element& page, engine::Label& goldText,
                   engine::Label& energyText);

  // The prices of healing from `hp` to `maxHp`: half the missing health (at most 100000) in gold,
  // half the missing percentage in energy.
  struct Costs {
    int64_t gold = 0;
    int32_t energy = 0;
  };
  static Costs CostsFor(int64_t hp, int64_t maxHp);

  void RefreshButtons();
  int64_t GetGoldCost();
  int32_t GetEnergyCost();
  void RecoverForGold();
  void RecoverForEnergy();

  int32_t energyCost = 0;
  int64_t goldCost = 0;
  int64_t diff = 0;

 private:
  void RefreshCost();
  void Healed(const char* currency, int64_t cost);

  StatsController& statsController_;
  MenuController& menuController_;
  Analytics& analytics_;
  Localisation& localisation_;
  engine::Label& goldText_;
  engine::Label& energyText_;
};

}  // namespace vornak
