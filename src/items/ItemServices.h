// What every item page works with: the popups, the status bars, the player's numbers, the items,
// the phrases and the event log.
#pragma once

namespace vornak {

class Analytics;
class GameManager;
class Items;
class Localisation;
class MenuController;
class StatsController;

struct ItemServices {
  MenuController& menuController;
  GameManager& gameManager;
  StatsController& stats;
  Items& items;
  Localisation& localisation;
  Analytics& analytics;
};

}  // namespace vornak
