// The text form of an inventory file: compact JSON, scrambled.
#include "items/InventoryText.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"

namespace vornak {

namespace {

// Member order is the file's byte order, so the ordered flavour of the library.
using Json = nlohmann::ordered_json;

// Never returns, so the readers below can use it as their failure branch without producing a
// value. The index is the item's position in the list, counted from 0.
[[noreturn]] void Bad(size_t index, std::string_view member, std::string_view what) {
  throw FormatError("inventory item " + std::to_string(index) + ": \"" + std::string(member) + "\" " +
                    std::string(what));
}

// Only a missing member reads as an empty text; one that is present but null or a number throws.
std::string ReadText(const Json& object, size_t index, const char* member) {
  auto it = object.find(member);
  if (it == object.end()) return {};
  if (!it->is_string()) Bad(index, member, "is not a text");
  return it->get<std::string>();
}

// Both bounds are inclusive. A missing member gives 0 without a range check, so a caller's range
// should contain 0, as the ranges used below do.
int64_t ReadWhole(const Json& object, size_t index, const char* member, int64_t low, int64_t high) {
  auto it = object.find(member);
  if (it == object.end()) return 0;
  // The library keeps a parsed non-negative number as unsigned, so a value above the int64_t range
  // arrives here. It is compared before the cast, which would otherwise turn it negative. Only the
  // upper bound is tested, which suffices while `low` is 0 or less.
  if (it->is_number_unsigned()) {
    if (it->get<uint64_t>() > static_cast<uint64_t>(high)) Bad(index, member, "is out of range");
    return static_cast<int64_t>(it->get<uint64_t>());
  }
  // A number with a fraction or exponent, even 3.0, is stored as floating point and is refused
  // here.
  if (!it->is_number_integer()) Bad(index, member, "is not a whole number");
  const int64_t value = it->get<int64_t>();
  if (value < low || value > high) Bad(index, member, "is out of range");
  return value;
}

// The range check happens at 64 bits, so the narrowing cast cannot change the value.
int32_t ReadInt(const Json& object, size_t index, const char* member) {
  return static_cast<int32_t>(
      ReadWhole(object, index, member, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Each entry must be non-null, as it is dereferenced unchecked. An empty list gives
// {"inventory":[]}.
std::string InventoryText::ToJson(const Items::InventoryList& list) {
  Json items = Json::array();
  for (const auto& item : list) {
    Json object = Json::object();
    object["id"] = item->id;
    object["name"] = item->name;
    object["type"] = static_cast<int32_t>(item->type);
    object["sprite"] = item->sprite;
    object["attack"] = item->attack;
    object["deff"] = item->deff;
    object["level"] = item->level;
    object["price"] = item->price;
    object["min_lvl"] = item->min_lvl;
    items.push_back(std::move(object));
  }
  Json inventory = Json::object();
  inventory["inventory"] = std::move(items);
  return inventory.dump();
}

// All or nothing: the first bad entry throws and the items read so far are dropped with the local
// list. Members it does not know are ignored.
Items::InventoryList InventoryText::FromJson(std::string_view json) {
  Json document;
  // The library's own exception is turned into FormatError, the type that the loading code in
  // Items catches.
  try {
    document = Json::parse(json);
  } catch (const Json::exception& error) {
    throw FormatError(std::string("inventory text is not JSON: ") + error.what());
  }
  if (!document.is_object()) throw FormatError("inventory text is not a JSON object");
  Items::InventoryList list;
  auto members = document.find("inventory");
  if (members == document.end() || members->is_null()) return list;
  if (!members->is_array()) throw FormatError("\"inventory\" is not a list");
  list.reserve(members->size());
  for (size_t index = 0; index < members->size(); ++index) {
    const Json& object = (*members)[index];
    if (!object.is_object()) Bad(index, "inventory", "holds something that is not an item");
    auto item = std::make_shared<Items::Item>();
    item->id = ReadText(object, index, "id");
    item->name = ReadText(object, index, "name");
    // A slot number outside the nine cannot come from our own save: the file is damaged.
    item->type = static_cast<Items::ItemType>(ReadWhole(object, index, "type", 0, Items::TypesCount - 1));
    item->sprite = ReadText(object, index, "sprite");
    item->attack = ReadInt(object, index, "attack");
    item->deff = ReadInt(object, index, "deff");
    item->level = ReadInt(object, index, "level");
    item->price =
        ReadWhole(object, index, "price", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    item->min_lvl = ReadInt(object, index, "min_lvl");
    list.push_back(std::move(item));
  }
  return list;
}

std::string InventoryText::Scramble(const Items::InventoryList& list) {
  return EncryptorDecryptor::EncryptDecrypt(true, ToJson(list));
}

// Unscrambling comes first, then parsing, the reverse of Scramble; a FormatError from either step
// passes through to the caller.
Items::InventoryList InventoryText::Unscramble(std::string_view text) {
  return FromJson(EncryptorDecryptor::EncryptDecrypt(false, text));
}

}  // namespace vornak
