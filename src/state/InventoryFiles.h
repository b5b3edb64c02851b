// The two inventory files in the save folder: the items keep them, a full reset deletes them.
#pragma once

namespace vornak {

struct InventoryFiles {
  static constexpr const char* Backpack = "/Inventory.dat";
  static constexpr const char* Equipped = "/InventoryEquipped.dat";
};

}  // namespace vornak
