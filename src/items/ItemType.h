// The kinds of item, one per equipment slot, and everything the game knows per slot. Adding a
// slot is one row here (and its pictures and catalogue entries under data/).
#pragma once

#include <cstdint>
#include <iterator>

namespace vornak {

// Stored as its number in the inventory files and the catalogue: the order never changes.
enum class ItemType : int32_t { Sword = 0, Shield, Helmet, Armor, Gloves, Legs, Boots, Necklace, Ring };

struct ItemSlotInfo {
  ItemType type;
  const char* tileName;      // the slot's tile on the equipment pages, so a slot is found by what it holds
  const char* emptySprite;   // the slot's picture with nothing in it
  const char* fullSetPiece;  // the slot's piece of the full set the achievements look for
};

// In ItemType order.
inline constexpr ItemSlotInfo kItemSlots[] = {
    {ItemType::Sword, "Sword", "empty_sword", "Ghastly Axe"},
    {ItemType::Shield, "Shield", "empty_shield", "Ghastly shield"},
    {ItemType::Helmet, "Helmet", "empty_helmet", "Ghastly helmet"},
    {ItemType::Armor, "Armor", "empty_armor", "Ghastly armor"},
    {ItemType::Gloves, "Gloves", "empty_gloves", "Ghastly gloves"},
    {ItemType::Legs, "Legs", "empty_legs", "Ghastly legs"},
    {ItemType::Boots, "Boots", "empty_boots", "Ghastly boots"},
    {ItemType::Necklace, "Necklace", "empty_necklace", "Ghastly relic"},
    {ItemType::Ring, "Ring", "empty_ring", "Ghastly ring"},
};

inline constexpr int32_t kItemTypeCount = static_cast<int32_t>(std::size(kItemSlots));

constexpr bool SlotsInTypeOrder() {
  for (int32_t i = 0; i < kItemTypeCount; ++i)
    if (static_cast<int32_t>(kItemSlots[i].type) != i) return false;
  return true;
}
static_assert(SlotsInTypeOrder(), "kItemSlots must list the slots in ItemType order");

inline const ItemSlotInfo& SlotOf(ItemType type) { return kItemSlots[static_cast<int32_t>(type)]; }

}  // namespace vornak
