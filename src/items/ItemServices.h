// What every item page works with: the popups, the player's numbers (whose writes redraw the
// status bars), the items, the phrases and the event log.
#pragma once

namespace vornak {

class Analytics;
class Items;
class Localisation;
class MenuController;
class StatsController;

struct ItemServices {
  MenuController& menuController;
  StatsController& stats;
  Items& items;
  Localisation& localisation;
  Analytics& analytics;
};

}  // namespace vornak
