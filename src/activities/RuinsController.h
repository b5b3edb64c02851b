// The ruins: a one-tap gamble for 150 energy that ends in a deadly trap or a ghost's gold, often
// with an item already upgraded many times. Shares the tasks page, whose task it checks on showing.
#pragma once

#include <cstdint>

#include "items/Items.h"

namespace vornak {

namespace engine {
class Button;
class Element;
class Random;
}  // namespace engine
class Analytics;
class Localisation;
class MenuController;
class StatsController;
class TaskController;

class RuinsController {
 public:
  struct Services {
    MenuController& menuController;
    StatsController& statsController;
    TaskController& taskController;
    Items& items;
    engine::Random& random;
    Analytics& analytics;
    Localisation& localisation;
  };

  static constexpr int32_t EnergyCost = 150;

  // `page` holds the ruins and the task; `ruinsBtn` explores.
  RuinsController(Services services, engine::Element& page, engine::Button& ruinsBtn);

  void EnterRuins();

  // One of the upgrades a dropped item arrives with.
  static void UpgradeDroppedItem(Items::Item& item);

 private:
  MenuController& menuController_;
  StatsController& statsController_;
  TaskController& taskController_;
  Items& items_;
  engine::Random& random_;
  Analytics& analytics_;
  Localisation& localisation_;
};

}  // namespace vornak
