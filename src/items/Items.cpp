// The item catalogue, the backpack and the equipped set, and their files.
#include "items/Items.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/DataFolder.h"
#include "engine/DateTime.h"
#include "engine/DebugLog.h"
#include "engine/LocalClock.h"
#include "engine/Random.h"
#include "engine/Rounding.h"
#include "engine/StorageError.h"
#include "items/InventoryText.h"
#include "services/AchievementReporter.h"
#include "state/FormatError.h"
#include "state/StatsController.h"

namespace vornak {

namespace {

// Indexes come from the pages' last refresh; one that does not fit the list is a programming error,
// and it must not reach the vector unchecked.
size_t At(int32_t index, size_t size, const char* what) {
  // The sign is tested first, because a negative index cast to size_t would become a huge number.
  if (index < 0 || static_cast<size_t>(index) >= size)
    throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " is outside the list");
  return static_cast<size_t>(index);
}

// Unlike At, allows the position one past the end: a list of 3 takes 0 to 3, where 3 appends.
size_t InsertAt(int32_t index, size_t size, const char* what) {
  if (index < 0 || static_cast<size_t>(index) > size)
    throw std::out_of_range(std::string(what) + " insert position " + std::to_string(index) + " is outside the list");
  return static_cast<size_t>(index);
}

// The other methods dereference list entries without a null test, so a null pointer is stopped
// before it gets into a list.
std::shared_ptr<Items::Item> Checked(std::shared_ptr<Items::Item> item) {
  if (!item) throw std::invalid_argument("an inventory holds only real items");
  return item;
}

// "2026-03-10 12:00:00" -> "20260310-120000", for the names of files set aside.
std::string CompactStamp(const engine::DateTime& time) {
  std::string stamp;
  for (char c : time.Format()) {
    if (c == ' ')
      stamp += '-';
    else if (c != '-' && c != ':')
      stamp += c;
  }
  return stamp;
}

}  // namespace

// Reads no files. Each list is loaded by an explicit load call or by the first change that needs
// it.
Items::Items(ItemList catalogue, Engine engine, StatsController& stats, AchievementReporter& reporter)
    : itemList_(std::move(catalogue)),
      dataFolder_(engine.dataFolder),
      log_(engine.log),
      random_(engine.random),
      clock_(engine.clock),
      stats_(stats),
      reporter_(reporter) {}

// ---- The catalogue ----

const std::shared_ptr<const Items::Item>& Items::GetItem(int32_t id) const {
  return itemList_[At(id, itemList_.size(), "catalogue")];
}

// Returns the first match in catalogue order, or null when there is none.
std::shared_ptr<const Items::Item> Items::GetItemById(std::string_view id) const {
  for (const auto& item : itemList_)
    if (item->id == id) return item;
  return nullptr;
}

std::shared_ptr<const Items::Item> Items::GetItemByName(std::string_view name) const {
  for (const auto& item : itemList_)
    if (item->name == name) return item;
  return nullptr;
}

// An unknown name gives 0, which is also the index of the first item. A caller that must tell the
// two apart can use GetItemByName, which returns null.
int32_t Items::GetItemIdByName(std::string_view name) const {
  for (size_t i = 0; i < itemList_.size(); ++i)
    if (itemList_[i]->name == name) return static_cast<int32_t>(i);
  return 0;
}

Items::ItemList Items::GetItemsByCategory(ItemType category) const {
  ItemList found;
  for (const auto& item : itemList_)
    if (item->type == category) found.push_back(item);
  return found;
}

// Draws from the whole catalogue and repeats until the item's min_lvl is at most ten above the
// given level: for level 5, up to 15. The result is a copy, so later upgrades do not alter the
// catalogue.
std::shared_ptr<Items::Item> Items::GetRandomItem(int32_t currentLvl) {
  // 64 bits: a level near the top of int must not wrap the bound to a negative one.
  const int64_t highest = static_cast<int64_t>(currentLvl) + 10;
  bool anyQualifies = false;
  for (const auto& item : itemList_) anyQualifies = anyQualifies || item->min_lvl <= highest;
  // The loaded catalogue always has an item for level 1; without one the draw would never end.
  if (!anyQualifies) throw std::logic_error("no catalogue item can be drawn for level " + std::to_string(currentLvl));
  const auto count = static_cast<int32_t>(itemList_.size());
  for (;;) {
    // The drawn number is used as an index unchecked, so this relies on Range staying below
    // `count`.
    const auto& drawn = itemList_[static_cast<size_t>(random_.Range(0, count))];
    if (drawn->min_lvl <= highest) return std::make_shared<Item>(*drawn);
  }
}

// ---- Reading the inventories ----

int32_t Items::GetEquippedIndexOfType(ItemType type) const {
  // Looks only at the list in memory and does not load it; EquipItem loads both lists before
  // calling this. The result is a position in the equipped list, not a slot number, and -1 means
  // that nothing of the type is worn.
  const InventoryList& equipped = inventoryEquipped_.items;
  for (size_t k = 0; k < equipped.size(); ++k)
    if (equipped[k]->type == type) return static_cast<int32_t>(k);
  return -1;
}

// AddItem, BuyItem and UnequipItem do not check for room, so callers have to ask here first. With
// more than MaxSlots items the result is negative.
int32_t Items::EmptySlots() const { return MaxSlots - static_cast<int32_t>(inventory_.items.size()); }

// Counts worn and carried items together.
int32_t Items::CountMaxUpgraded() const {
  int32_t count = 0;
  for (const InventoryList* list : {&inventoryEquipped_.items, &inventory_.items})
    for (const auto& item : *list)
      if (item->level == MaxUpgrade) ++count;
  return count;
}

// Searches the backpack only, and the level must match exactly: a worn item or one of a higher
// level does not count.
bool Items::CheckHaveItem(std::string_view name, int32_t level) const {
  for (const auto& item : inventory_.items)
    if (item->name == name && item->level == level) return true;
  return false;
}

// Each of the nine pieces must be at MaxUpgrade and lie in the backpack; one that is worn makes
// this false.
bool Items::HasFullSetInBackpack() const {
  for (const ItemSlotInfo& slot : kItemSlots) {
    if (!CheckHaveItem(slot.fullSetPiece, MaxUpgrade)) return false;
  }
  return true;
}

// ---- Changing the inventories ----

void Items::DeleteItemWithName(std::string_view name, int32_t level) {
  EnsureLoaded(inventory_);
  InventoryList& backpack = inventory_.items;
  for (auto it = backpack.begin(); it != backpack.end(); ++it) {
    if ((*it)->name == name && (*it)->level == level) {
      backpack.erase(it);
      // The erase has invalidated `it`, so the method leaves the loop right after saving.
      Save(inventory_);
      return;
    }
  }
}

// Loading comes first: otherwise the save would replace the stored backpack with a list holding
// just the new item. A null item throws before anything is changed or saved.
void Items::AddItem(std::shared_ptr<Item> item) {
  EnsureLoaded(inventory_);
  inventory_.items.push_back(Checked(std::move(item)));
  Save(inventory_);
}

// Adds a copy, so that upgrading the bought item leaves the catalogue entry as it was. Payment is
// not taken here.
void Items::BuyItem(int32_t itemIndex) {
  const Item& offered = *itemList_[At(itemIndex, itemList_.size(), "catalogue")];
  EnsureLoaded(inventory_);
  inventory_.items.push_back(std::make_shared<Item>(offered));
  Save(inventory_);
}

void Items::InsertItem(int32_t id, std::shared_ptr<Item> item) { Insert(inventory_, id, std::move(item)); }
void Items::InsertEquippedItem(int32_t id, std::shared_ptr<Item> item) {
  Insert(inventoryEquipped_, id, std::move(item));
}
void Items::RemoveItem(int32_t id) { Remove(inventory_, id); }
void Items::RemoveEquippedItem(int32_t id) { Remove(inventoryEquipped_, id); }

// Only removes the item; the payment, computed by SalePrice, is not made here.
void Items::SellItem(int32_t itemIndex) { RemoveItem(itemIndex); }

// The numbers are the item's new values, not increments; NextUpgrade computes such a set.
void Items::UpgradeItem(int32_t itemIndex, int32_t level, int32_t attack, int32_t deff, int64_t price) {
  ApplyUpgrade(inventory_, itemIndex, level, attack, deff, price);
}

void Items::UpgradeEquippedItem(int32_t itemIndex, int32_t level, int32_t attack, int32_t deff, int64_t price) {
  ApplyUpgrade(inventoryEquipped_, itemIndex, level, attack, deff, price);
}

// The mechanics both lists share: load first, check the index, change, save.

void Items::Insert(Stored& stored, int32_t id, std::shared_ptr<Item> item) {
  EnsureLoaded(stored);
  InventoryList& list = stored.items;
  // The position and the item are both checked before the list is touched, so a throw leaves it
  // unchanged and unsaved.
  const size_t at = InsertAt(id, list.size(), stored.name);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), Checked(std::move(item)));
  Save(stored);
}

void Items::Remove(Stored& stored, int32_t id) {
  EnsureLoaded(stored);
  InventoryList& list = stored.items;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(At(id, list.size(), stored.name)));
  Save(stored);
}

// Changes the shared item in place, so everyone holding the same pointer sees the new numbers. The
// totals are not recomputed here; RefreshCurrentStats does that.
void Items::ApplyUpgrade(Stored& stored, int32_t itemIndex, int32_t level, int32_t attack, int32_t deff,
                         int64_t price) {
  EnsureLoaded(stored);
  Item& item = *stored.items[At(itemIndex, stored.items.size(), stored.name)];
  item.level = level;
  item.attack = attack;
  item.deff = deff;
  item.price = price;
  Save(stored);
  // Save logs a failed write instead of throwing, so the upgrade is reported even when the file
  // could not be written.
  reporter_.ReportItemUpgraded();
}

// Moves a backpack item to the end of the equipped list and swaps out a worn item of the same
// type. With backpack [A, B, C] and X worn in B's slot, equipping B leaves [A, X, C]. Equipped
// indexes held from before may no longer fit, because X's entry is erased and B is appended.
void Items::EquipItem(int32_t itemIndex) {
  EnsureLoaded(inventory_);
  EnsureLoaded(inventoryEquipped_);
  InventoryList& backpack = inventory_.items;
  InventoryList& equipped = inventoryEquipped_.items;
  const size_t i = At(itemIndex, backpack.size(), "backpack");
  // Keeps the item alive through its own pointer while its backpack entry is erased.
  std::shared_ptr<Item> chosen = backpack[i];
  const int32_t k = GetEquippedIndexOfType(chosen->type);
  if (k == -1) {
    equipped.push_back(std::move(chosen));
    backpack.erase(backpack.begin() + static_cast<std::ptrdiff_t>(i));
  } else {
    // The worn item takes exactly the tapped place, so the backpack keeps its length and order.
    std::shared_ptr<Item> displaced = equipped[static_cast<size_t>(k)];
    equipped.erase(equipped.begin() + k);
    equipped.push_back(std::move(chosen));
    backpack.erase(backpack.begin() + static_cast<std::ptrdiff_t>(i));
    // After the erase, position i is the following item, or the end if the last one was taken;
    // inserting works for both.
    backpack.insert(backpack.begin() + static_cast<std::ptrdiff_t>(i), std::move(displaced));
  }
  // Both lists are complete in memory before either is written, so each file gets its state after
  // the swap.
  Save(inventory_);
  Save(inventoryEquipped_);
  RefreshCurrentStats();
}

// The item goes to the end of the backpack, not to the place it was equipped from.
void Items::UnequipItem(int32_t itemIndex) {
  EnsureLoaded(inventory_);
  EnsureLoaded(inventoryEquipped_);
  InventoryList& equipped = inventoryEquipped_.items;
  const size_t k = At(itemIndex, equipped.size(), "equipped");
  // The pointer is copied before the erase, which would otherwise leave entry k gone or holding
  // another item.
  inventory_.items.push_back(equipped[k]);
  equipped.erase(equipped.begin() + static_cast<std::ptrdiff_t>(k));
  Save(inventory_);
  Save(inventoryEquipped_);
  RefreshCurrentStats();
}

// Recomputes both totals from the list in memory, so it must follow each change to what is worn.
// With nothing equipped both become 0.
void Items::RefreshCurrentStats() {
  // Summed wide and capped: upgraded gear can pass what an int holds, and a wrapped sum would turn
  // the player's attack negative.
  int64_t attack = 0;
  int64_t deff = 0;
  for (const auto& item : inventoryEquipped_.items) {
    attack += item->attack;
    deff += item->deff;
  }
  stats_.SetAttack(engine::SaturateToInt32(attack));
  stats_.SetDefence(engine::SaturateToInt32(deff));
}

// ---- The files ----

void Items::SaveInventory() { Save(inventory_); }
void Items::SaveEquippedInventory() { Save(inventoryEquipped_); }
// Does nothing once the list is loaded; ReloadFiles is the way to force a fresh read.
void Items::LoadInventory() { Load(inventory_); }
void Items::LoadEquippedInventory() { Load(inventoryEquipped_); }
std::string Items::LoadInventoryToString() { return ToString(inventory_); }
std::string Items::LoadEquippedInventoryToString() { return ToString(inventoryEquipped_); }
bool Items::LoadInventoryFromString(std::string_view json) { return FromString(inventory_, json); }

// A refused text leaves the worn items as they are, so the totals are recomputed only after an
// accepted one.
bool Items::LoadEquippedInventoryFromString(std::string_view json) {
  if (!FromString(inventoryEquipped_, json)) return false;
  RefreshCurrentStats();
  return true;
}

// Reads again the lists that had been loaded. One not yet loaded will read the current file
// anyway, and one with keepFile set has a file that could not be read, so its list in memory is
// kept.
void Items::ReloadAfterRollback() {
  for (Stored* stored : {&inventory_, &inventoryEquipped_}) {
    if (!stored->loaded || stored->keepFile) continue;
    stored->loaded = false;
    // Load leaves the items untouched when the file does not exist, so the old ones have to go
    // first.
    stored->items.clear();
    Load(*stored);
  }
}

// Writes the whole list and logs a failure instead of passing it on. The flag is cleared first, so
// every way out except a completed write marks the memory as newer than the file, which ToString
// relies on.
void Items::Save(Stored& stored) {
  stored.inSync = false;
  if (stored.keepFile) {
    log_.LogError(PathText(stored.file) + " not saved: it holds the only copy of an unreadable list");
    return;
  }
  try {
    dataFolder_.Write(stored.file, InventoryText::Scramble(stored.items));
    stored.inSync = true;
  } catch (const std::exception& error) {
    // The list in memory stays as it is; the next change writes all of it again.
    log_.LogError(PathText(stored.file) + " could not be saved: " + error.what());
  }
}

void Items::EnsureLoaded(Stored& stored) {
  if (!stored.loaded) Load(stored);
}

// Reads the file at most once. The flag is set before reading, so a failed read is not repeated by
// the next EnsureLoaded. A missing file counts as an empty list that is in sync.
void Items::Load(Stored& stored) {
  if (stored.loaded) return;
  stored.loaded = true;
  stored.inSync = true;
  std::string text;
  try {
    if (!dataFolder_.Exists(stored.file)) return;
    text = dataFolder_.Read(stored.file);
  } catch (const engine::StorageError& error) {
    SetAside(stored, error.what());
    return;
  }
  try {
    // The assignment happens only after the whole text has been parsed, so a damaged file never
    // leaves half a list behind.
    stored.items = InventoryText::Unscramble(text);
  } catch (const FormatError& error) {
    SetAside(stored, error.what());
  }
}

std::string Items::PathText(std::string_view file) const { return dataFolder_.PathOf(file).string(); }

// Lists files that were moved aside as well as those left in place. A successful restore through
// FromString does not clear the mark; ReloadFiles does.
std::vector<std::string> Items::UnreadableFiles() const {
  std::vector<std::string> files;
  for (const Stored* stored : {&inventory_, &inventoryEquipped_})
    if (stored->unreadable) files.push_back(stored->file);
  return files;
}

// Drops everything in memory, including changes that could not be saved, and tries even files that
// were left in place as unreadable. Load then sets the flags anew.
void Items::ReloadFiles() {
  for (Stored* stored : {&inventory_, &inventoryEquipped_}) {
    stored->loaded = false;
    stored->keepFile = false;
    stored->unreadable = false;
    stored->items.clear();
    Load(*stored);
  }
}

// Writes no new files: the old ones are moved aside, and a missing file reads as an empty list. If
// a move throws, that list is not cleared and the error goes to the caller.
void Items::StartEmpty(std::string_view tag) {
  for (Stored* stored : {&inventory_, &inventoryEquipped_}) {
    // An unreadable file is dealt with here first, so it is set aside under its own label and
    // `keepFile` is settled before the next test.
    EnsureLoaded(*stored);
    if (!stored->keepFile && dataFolder_.Exists(stored->file)) {
      const std::string aside =
          dataFolder_.MoveAside(stored->file, std::string(tag) + "-" + CompactStamp(clock_.Now()));
      log_.Log(PathText(stored->file) + " kept as " + PathText(aside) + " for the new game");
    }
    stored->items.clear();
    // With the old file gone, an empty list matches what is on disk. A file that had to stay still
    // holds other content, so the list is then not in sync.
    stored->inSync = !stored->keepFile;
  }
}

// Tries to move the unreadable file out of the way, so that the list can start empty and be saved
// under the usual name. After a successful move inSync stays true from Load, since no file and an
// empty list mean the same.
void Items::SetAside(Stored& stored, const std::string& why) {
  stored.unreadable = true;
  const std::string file = PathText(stored.file);
  try {
    const std::string aside = dataFolder_.MoveAside(stored.file, "unreadable-" + CompactStamp(clock_.Now()));
    log_.LogError(file + " could not be read (" + why + "); kept as " + PathText(aside) + ", the list starts empty");
  } catch (const std::exception& error) {
    // The file is still in its place, so this flag makes Save refuse to overwrite it. Clearing
    // inSync makes ToString use the list in memory.
    stored.keepFile = true;
    stored.inSync = false;
    log_.LogError(file + " could not be read (" + why + ") nor set aside (" + error.what() +
                  "); it will not be written over in this run");
  }
}

// When memory and file agree, the file's text is returned exactly as stored; otherwise the list is
// scrambled afresh. A missing file gives the scrambled form of an empty list.
std::string Items::ToString(Stored& stored) {
  EnsureLoaded(stored);
  // After a failed save the list in memory is newer than the file, and it is what the cloud needs.
  if (stored.inSync) {
    try {
      if (!dataFolder_.Exists(stored.file)) return InventoryText::Scramble({});
      return dataFolder_.Read(stored.file);
    } catch (const engine::StorageError& error) {
      // Only logged: control falls through to the list in memory, which holds the same items.
      log_.LogError(PathText(stored.file) + " could not be read for the cloud copy: " + error.what());
    }
  }
  return InventoryText::Scramble(stored.items);
}

// Replaces the list with a restored one. The result tells whether the text was accepted, not
// whether it was written: after a failed write the new list still stands in memory and this
// returns true.
bool Items::FromString(Stored& stored, std::string_view text) {
  // Checked before anything is written: an unreadable cloud text must not replace a good file.
  InventoryList list;
  try {
    list = InventoryText::Unscramble(text);
  } catch (const FormatError& error) {
    log_.LogError("restored text for " + PathText(stored.file) + " ignored: " + error.what());
    return false;
  }
  stored.items = std::move(list);
  stored.loaded = true;
  stored.inSync = false;
  try {
    // Writes the text as received rather than scrambling the list again. It bypasses Save, and
    // with it the keepFile refusal, because a readable list is now at hand.
    dataFolder_.Write(stored.file, text);
    stored.inSync = true;
    // Cleared only after the write has succeeded; until then the unreadable file may still be in
    // place.
    stored.keepFile = false;
  } catch (const std::exception& error) {
    log_.LogError(PathText(stored.file) + " could not be saved: " + error.what());
  }
  return true;
}

// ---- The numbers of the rules ----

int64_t Items::SalePrice(const Item& item) { return item.price / 4; }

// Computes the next level without changing the item, or returns nothing at MaxUpgrade. An item at
// level 2 with price 1000 and attack 15 has a step of 100, so it becomes level 3 with price 1100
// and attack 17, at a cost of 60.
std::optional<Items::Upgrade> Items::NextUpgrade(const Item& item) {
  if (item.level >= MaxUpgrade) return std::nullopt;
  Upgrade next;
  const int64_t step = engine::RoundToLong(static_cast<float>(item.price) * 0.1f);
  // Stops at the top of the 64-bit range instead of wrapping to a negative price.
  next.price = engine::SaturatingAdd(item.price, step);
  next.level = item.level + 1;
  next.attack = UpgradedStat(item.attack);
  next.deff = UpgradedStat(item.deff);
  // The cost is held in an int before it is widened, so it stops at the int's top.
  next.cost = engine::SaturateToInt32(engine::RoundToLong(static_cast<float>(step) * 0.6f));
  return next;
}

// Grows a stat by a tenth and rounds up, so small positive values still gain: 1 becomes 2 and 15
// becomes 17, while 0 stays 0.
int32_t Items::UpgradedStat(int32_t value) {
  const float grown = std::ceil(static_cast<float>(value) * 1.1f);
  // Converting a float outside the int range is undefined, so the limits are tested first. The
  // bound is 2^31, because a float cannot hold the largest int32_t exactly.
  if (grown >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (grown < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(grown);
}

}  // namespace vornak
