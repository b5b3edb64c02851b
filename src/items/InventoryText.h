// The text form of an inventory file: compact JSON of an Items::Inventory, scrambled by the codec.
// The same text travels in the cloud record.
#pragma once

#include <string>
#include <string_view>

#include "items/Items.h"

namespace vornak {

class InventoryText {
 public:
  // {"inventory":[{"id":...,"name":...,"type":0,...,"min_lvl":1},...]}: the nine members in order,
  // no spaces, texts as UTF-8 JSON strings, type as its number.
  static std::string ToJson(const Items::InventoryList& list);
  // Reads what ToJson writes. A missing "inventory" or a missing member reads as empty or 0;
  // anything else that is not that shape throws FormatError.
  static Items::InventoryList FromJson(std::string_view json);

  static std::string Scramble(const Items::InventoryList& list);
  // Throws FormatError when the text does not unscramble or does not parse.
  static Items::InventoryList Unscramble(std::string_view text);
};

}  // namespace vornak
