// The single owner of everything the player can carry: the item catalogue, the backpack and the
// equipped set. Every change of a list is written to its file in the transaction of the action
// that makes it (the save folder's files join the preference store's commits).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemType.h"
#include "state/InventoryFiles.h"

namespace vornak {

namespace engine {
class DataFolder;
class DebugLog;
class LocalClock;
class Random;
}  // namespace engine
class AchievementReporter;
class StatsController;

class Items {
 public:
  using ItemType = vornak::ItemType;
  static constexpr int32_t TypesCount = kItemTypeCount;

  // One item. The player's items are shared records: an upgrade changes the record in place, so a
  // dialog still holding it sees the new numbers.
  struct Item {
    std::string id;
    std::string name;
    ItemType type = ItemType::Sword;
    std::string sprite;
    int32_t attack = 0;
    int32_t deff = 0;
    int32_t level = 0;
    int64_t price = 0;
    int32_t min_lvl = 0;
    friend bool operator==(const Item&, const Item&) = default;
  };

  // The catalogue hands out its own records read-only, so none can end up in an inventory.
  using ItemList = std::vector<std::shared_ptr<const Item>>;
  using InventoryList = std::vector<std::shared_ptr<Item>>;

  // What an inventory file holds, once unscrambled.
  struct Inventory {
    InventoryList inventory;
  };

  // One blacksmith step: the item's next numbers and the gold the step costs.
  struct Upgrade {
    int32_t level = 0;
    int32_t attack = 0;
    int32_t deff = 0;
    int64_t price = 0;
    int64_t cost = 0;
  };

  struct Engine {
    engine::DataFolder& dataFolder;
    engine::DebugLog& log;
    engine::Random& random;
    const engine::LocalClock& clock;
  };

  static constexpr int32_t MaxSlots = 50;
  static constexpr int32_t MaxUpgrade = 100;

  // The catalogue comes from ItemCatalogue::Load.
  Items(ItemList catalogue, Engine engine, StatsController& stats, AchievementReporter& reporter);

  // The catalogue.
  const std::shared_ptr<const Item>& GetItem(int32_t id) const;
  const ItemList& GetItemArray() const { return itemList_; }
  ItemList GetItemList() const { return itemList_; }
  std::shared_ptr<const Item> GetItemById(std::string_view id) const;
  std::shared_ptr<const Item> GetItemByName(std::string_view name) const;
  // 0 when no record has that name, as for a match at index 0.
  int32_t GetItemIdByName(std::string_view name) const;
  ItemList GetItemsByCategory(ItemType category) const;
  // A fresh copy of a record drawn uniformly among those with min_lvl <= currentLvl + 10.
  std::shared_ptr<Item> GetRandomItem(int32_t currentLvl);

  // The two inventories.
  const InventoryList& GetInventory() const { return inventory_.items; }
  const InventoryList& GetEquipped() const { return inventoryEquipped_.items; }
  int32_t GetEquippedIndexOfType(ItemType type) const;
  // Negative when the backpack holds more than MaxSlots (after a cloud restore, say).
  int32_t EmptySlots() const;
  int32_t CountMaxUpgraded() const;
  bool CheckHaveItem(std::string_view name, int32_t level) const;
  // Every piece of the full set in the backpack at MaxUpgrade (an equipped piece does not count).
  bool HasFullSetInBackpack() const;
  void DeleteItemWithName(std::string_view name, int32_t level);

  // Changes; indexes come from the current lists. None checks room or level: the pages do.
  void AddItem(std::shared_ptr<Item> item);
  void BuyItem(int32_t itemIndex);
  void InsertItem(int32_t id, std::shared_ptr<Item> item);
  void InsertEquippedItem(int32_t id, std::shared_ptr<Item> item);
  void RemoveItem(int32_t id);
  void RemoveEquippedItem(int32_t id);
  void SellItem(int32_t itemIndex);
  void UpgradeItem(int32_t itemIndex, int32_t level, int32_t attack, int32_t deff, int64_t price);
  void UpgradeEquippedItem(int32_t itemIndex, int32_t level, int32_t attack, int32_t deff, int64_t price);
  void EquipItem(int32_t itemIndex);
  void UnequipItem(int32_t itemIndex);
  // Stores the summed attack and defence of the equipped items.
  void RefreshCurrentStats();

  // The files. A failed save is logged and leaves the list as it is.
  void SaveInventory();
  void SaveEquippedInventory();
  // Read once per run (the game manager's one-second routine): a missing file leaves the list
  // empty, an unreadable one is renamed aside and logged. Later calls keep the list in memory,
  // which every change has already saved.
  void LoadInventory();
  void LoadEquippedInventory();
  // The files (InventoryFiles::Backpack, ::Equipped) that could not be read when they were loaded.
  std::vector<std::string> UnreadableFiles() const;
  // Both lists read again from their files (after a restore wrote them).
  void ReloadFiles();
  // A new game whose numbers start over: both files are set aside under `tag` (kept, not lost)
  // and both lists start empty.
  void StartEmpty(std::string_view tag);
  // A transaction was rolled back: the lists read again what their files now hold.
  void ReloadAfterRollback();
  // The file as stored, or the scrambled empty inventory when there is none.
  std::string LoadInventoryToString();
  std::string LoadEquippedInventoryToString();
  // Takes a scrambled text (the cloud copy): when it unscrambles and parses, it becomes the file
  // and the list; otherwise nothing changes and false is returned.
  bool LoadInventoryFromString(std::string_view json);
  bool LoadEquippedInventoryFromString(std::string_view json);

  // The numbers of the rules the pages apply.
  static int64_t SalePrice(const Item& item);
  // nullopt when the item is already at MaxUpgrade or above.
  static std::optional<Upgrade> NextUpgrade(const Item& item);
  // The smallest whole number not below value × 1.1, the product in single precision.
  static int32_t UpgradedStat(int32_t value);

 private:
  // One inventory and what this run knows about its file.
  struct Stored {
    const char* file;
    const char* name;  // for the messages of a bad index
    InventoryList items;
    bool loaded = false;
    // The file holds exactly this list (no save has failed since it was read or written).
    bool inSync = false;
    // The file could be neither read nor set aside: it is the only copy, so it is not written.
    bool keepFile = false;
    // Its file could not be read when it was loaded.
    bool unreadable = false;
  };

  void Insert(Stored& stored, int32_t id, std::shared_ptr<Item> item);
  void Remove(Stored& stored, int32_t id);
  void ApplyUpgrade(Stored& stored, int32_t itemIndex, int32_t level, int32_t attack, int32_t deff, int64_t price);
  void Save(Stored& stored);
  void Load(Stored& stored);
  std::string ToString(Stored& stored);
  bool FromString(Stored& stored, std::string_view text);
  // A change before the one-second load must not save over the items still in the file.
  void EnsureLoaded(Stored& stored);
  void SetAside(Stored& stored, const std::string& why);
  // A file of the save folder as log lines name it: the full path.
  std::string PathText(std::string_view file) const;
  void ReportUpgrade();

  ItemList itemList_;
  engine::DataFolder& dataFolder_;
  engine::DebugLog& log_;
  engine::Random& random_;
  const engine::LocalClock& clock_;
  StatsController& stats_;
  AchievementReporter& reporter_;
  Stored inventory_{InventoryFiles::Backpack, "backpack", {}};
  Stored inventoryEquipped_{InventoryFiles::Equipped, "equipped", {}};
};

}  // namespace vornak
