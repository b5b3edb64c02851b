// The item pages as one piece: the equipment page (backpack grid, equipment slots, stats panel),
// the shop (offer and a backpack grid to sell from), the blacksmith (both grids, for upgrades) and
// the blacksmith's mini-game. Built from the scene's parts and the pages' layout files; the tile
// template "ItemSlot" lives in the equipment page's file (scenes/EQGUI.json).
#pragma once

#include <map>
#include <string>

#include "items/BackpackController.h"
#include "items/BlacksmithController.h"
#include "items/BlacksmithMiniGame.h"
#include "items/EquipmentStats.h"
#include "items/EquippedController.h"
#include "items/ShopController.h"

namespace vornak {

namespace engine {
class Element;
class FrameLoop;
class LayoutLoader;
class Random;
class Scheduler;
}  // namespace engine

class ItemPages {
 public:
  struct Refs {
    StatsController& stats;
    Items& items;
    MenuController& menuController;
    Localisation& localisation;
    Analytics& analytics;
    engine::Random& random;
    engine::Scheduler& scheduler;
    // The scene root, and the page layouts by page name as the scene attached them.
    engine::Element& root;
    const std::map<std::string, engine::LayoutLoader>& pageLayouts;
  };

  // Element paths under the scene root.
  static constexpr const char* EquipmentPage = "Pages/EQGUI/Content/Equipment";
  static constexpr const char* ShopPage = "Pages/ShopGUI/Content/Shop";
  static constexpr const char* BlacksmithPage = "Pages/BlacksmithGUI/Content/Blacksmith";
  static constexpr const char* MiniGamePanel = "Overlays/BSMiniGame/Panel";

  // Throws engine::DataError naming the first layout file or element the pages cannot do without.
  explicit ItemPages(Refs refs);
  ItemPages(const ItemPages&) = delete;
  ItemPages& operator=(const ItemPages&) = delete;

  // Every component in the frame loop's order; before the scene loads.
  void Register(engine::FrameLoop& frameLoop);

  EquipmentStats equipmentStats;
  BackpackController equipmentBackpack;
  EquippedController equipmentSlots;
  BackpackController shopBackpack;
  ShopController shop;
  BlacksmithMiniGame blacksmithMiniGame;
  BlacksmithController blacksmith;
  BackpackController blacksmithBackpack;
  EquippedController blacksmithEquipped;
};

}  // namespace vornak
