// Reads and checks the authored item catalogue.
#include "items/ItemCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/DataError.h"
#include "engine/JsonFile.h"

namespace vornak {

namespace {

using Json = nlohmann::json;

// The complete set of members an entry may have. The reader refuses others, so a new member has to
// be added here as well as read in Load.
constexpr const char* kMembers[] = {"id", "name", "type", "sprite", "attack", "deff", "level", "price", "min_lvl"};
// The highest level a new player may draw from when they first explore or get a task: level 1 + 10.
constexpr int32_t kNewPlayerReach = 11;

// Reads one catalogue entry and turns each problem into a DataError that names the file and the
// item. It holds references to the path and the JSON entry, so it must not outlive them; Load
// makes a new one on each turn of its loop.
class EntryReader {
 public:
  EntryReader(const std::filesystem::path& file, size_t index, const Json& entry)
      : file_(file), index_(index), entry_(entry) {
    // Comes before the member lookups, which need an object. Fail already works here: `name_` is
    // constructed before the body runs and is simply left out while empty.
    if (!entry.is_object()) Fail("is not an object");
    // The name first, so that every later message can say which item it is about.
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) name_ = it->get<std::string>();
    // Catches misspellings: "atack" is reported as an unknown member before anything notices that
    // "attack" is missing.
    for (const auto& [member, value] : entry.items()) {
      if (std::find(std::begin(kMembers), std::end(kMembers), member) == std::end(kMembers))
        Fail("has an unknown member \"" + member + "\"");
    }
  }

  // Builds a message such as: items.json: item 3 ("Short sword") has no "price". The number counts
  // from 0.
  [[noreturn]] void Fail(const std::string& what) const {
    std::string where = file_.string() + ": item " + std::to_string(index_);
    if (!name_.empty()) where += " (\"" + name_ + "\")";
    throw engine::DataError(where + " " + what);
  }

  // The reference points into the parsed document, so it is valid only as long as that is.
  const Json& Member(const char* member) const {
    auto it = entry_.find(member);
    if (it == entry_.end()) Fail(std::string("has no \"") + member + "\"");
    return *it;
  }

  std::string Text(const char* member) const {
    const Json& value = Member(member);
    if (!value.is_string() || value.get<std::string>().empty())
      Fail(std::string("\"") + member + "\" must be a non-empty text");
    return value.get<std::string>();
  }

  // Accepts whole numbers from `low` to `high`, both included. A value such as 2.0 is stored as
  // floating point, matches neither branch and fails like one out of range.
  int64_t Whole(const char* member, int64_t low, int64_t high) const {
    const Json& value = Member(member);
    bool fits = false;
    int64_t result = 0;
    if (value.is_number_unsigned()) {
      // Compared as unsigned before the cast, so a number above the int64_t range cannot wrap to a
      // negative one and slip under `high`.
      fits = value.get<uint64_t>() <= static_cast<uint64_t>(high);
      if (fits) result = static_cast<int64_t>(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
      result = value.get<int64_t>();
      fits = result >= low && result <= high;
    }
    // The unsigned branch has tested only the upper bound; the second condition applies `low` to
    // it as well.
    if (!fits || result < low) {
      Fail(std::string("\"") + member + "\" must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high));
    }
    return result;
  }

  // With the default `low`, negative numbers are refused. The upper bound is the top of int32_t,
  // so the cast keeps the value.
  int32_t Int(const char* member, int32_t low = 0) const {
    return static_cast<int32_t>(Whole(member, low, std::numeric_limits<int32_t>::max()));
  }

 private:
  const std::filesystem::path& file_;
  size_t index_;
  const Json& entry_;
  std::string name_;
};

// Without dots, slashes or spaces a name cannot lead out of the picture folder or bring its own
// extension. An empty name would pass, but Text has refused it by then.
bool IsPlainName(const std::string& sprite) {
  for (char c : sprite) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// The error_code overload makes a file system error count as a missing picture instead of
// throwing, so Load can report it with the entry's name.
bool PictureExists(const std::filesystem::path& dataDir, const std::string& sprite) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dataDir / ItemCatalogue::SpritePath(sprite), ec);
}

}  // namespace

std::string ItemCatalogue::SpritePath(std::string_view sprite) {
  return std::string(PictureFolder) + "/" + std::string(sprite) + ".svg";
}

// The list keeps the file's order, so an item's catalogue index is its position in "items". The
// first problem found throws, and no partial list is returned.
Items::ItemList ItemCatalogue::Load(const std::filesystem::path& file) {
  const std::string where = file.string();
  const Json document = engine::ReadJsonFile(file);
  // The end iterator stands both for a document that is not an object and for one without "items",
  // so one test covers both.
  auto entries = document.is_object() ? document.find("items") : document.end();
  if (entries == document.end() || !entries->is_array())
    throw engine::DataError(where + ": expected {\"items\": [...]}");

  const std::filesystem::path dataDir = file.parent_path();
  Items::ItemList list;
  std::set<std::string> ids;
  std::map<std::string, Items::ItemType> names;
  bool reachable = false;
  for (size_t index = 0; index < entries->size(); ++index) {
    EntryReader entry(file, index, (*entries)[index]);
    Items::Item item;
    item.id = entry.Text("id");
    item.name = entry.Text("name");
    // The range check comes before the cast, so the type is one of the nine and can index
    // kItemSlots.
    item.type = static_cast<Items::ItemType>(entry.Whole("type", 0, Items::TypesCount - 1));
    item.sprite = entry.Text("sprite");
    item.attack = entry.Int("attack");
    item.deff = entry.Int("deff");
    item.level = static_cast<int32_t>(entry.Whole("level", 0, Items::MaxUpgrade));
    item.price = entry.Whole("price", 0, std::numeric_limits<int64_t>::max());
    item.min_lvl = entry.Int("min_lvl");

    // The shop buys by name and tasks ask by name: a second record of a name could never be had.
    if (!names.emplace(item.name, item.type).second) entry.Fail("has a name that an earlier item already has");
    if (!ids.insert(item.id).second) entry.Fail("has an id that an earlier item already has");
    if (!IsPlainName(item.sprite)) entry.Fail("\"sprite\" must be a plain picture name (letters, digits, _ and -)");
    if (!PictureExists(dataDir, item.sprite))
      entry.Fail("names the picture \"" + item.sprite + "\", but " + (dataDir / SpritePath(item.sprite)).string() +
                 " does not exist");
    // One item with a min_lvl of 11 or less is enough; the result is judged after the loop.
    reachable = reachable || item.min_lvl <= kNewPlayerReach;
    // Moves the item away, so it has to stay the last use of `item` in the loop.
    list.push_back(std::make_shared<const Items::Item>(std::move(item)));
  }

  // Checks a name that the game's code relies on. With std::nullopt the item only has to exist;
  // with a type it must also belong to that slot.
  auto require = [&](const char* name, std::optional<Items::ItemType> type) {
    auto it = names.find(name);
    if (it == names.end()) throw engine::DataError(where + ": there is no item named \"" + std::string(name) + "\"");
    if (type && it->second != *type) {
      throw engine::DataError(where + ": \"" + std::string(name) + "\" must be of type " +
                              std::to_string(static_cast<int32_t>(*type)));
    }
  };
  // These checks need the complete name table, so they can only run after the loop.
  require(DefaultTaskItem, std::nullopt);
  for (const ItemSlotInfo& slot : kItemSlots) require(slot.fullSetPiece, slot.type);
  if (!reachable) {
    // A random draw for a new player would never end.
    throw engine::DataError(where + ": no item has a \"min_lvl\" of " + std::to_string(kNewPlayerReach) + " or less");
  }
  // No entry names the empty-slot pictures, so the checks in the loop do not cover them.
  for (const ItemSlotInfo& slot : kItemSlots) {
    if (!PictureExists(dataDir, slot.emptySprite))
      throw engine::DataError(where + ": the empty-slot picture " + (dataDir / SpritePath(slot.emptySprite)).string() +
                              " does not exist");
  }
  return list;
}

}  // namespace vornak
