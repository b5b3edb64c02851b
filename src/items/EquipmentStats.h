// The equipment page's stats panel: the player's attack (the level part included) and defence.
#pragma once

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Label;
}
class Localisation;
class StatsController;

class EquipmentStats : public engine::Component {
 public:
  // Redraws whenever the panel comes into view and when the language changes.
  EquipmentStats(StatsController& statsController, Localisation& localisation, engine::Label& statsText);

  void RefreshStats();

 private:
  StatsController& statsController_;
  Localisation& localisation_;
  engine::Label& statsText_;
};

}  // namespace vornak
