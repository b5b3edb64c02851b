/*
 * Turns a JSON catalogue into a checked list of monsters and picks entries from it by index, by
 * name or at random near a player level. The file constructor goes through LoadCatalogue, which
 * reads the entries field by field and hands the list to Validate, so a bad file throws before an
 * object exists. The list constructor skips both steps. Validate and GetRandomMonster share
 * RandomWindow, so the check covers the same levels the draw uses. List order matters: an index is
 * an id, and levels must not fall along it.
 */
#include "combat/Monsters.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_set>

#include "combat/MonsterEmblem.h"
#include "engine/DataError.h"
#include "engine/JsonFile.h"
#include "engine/Random.h"
#include "engine/Rounding.h"
#include "progression/ExperienceController.h"

namespace vornak {

namespace {

// Builds the start of each entry's error message, such as: monsters.json: monster 3 "Rat". The
// index counts from 0, and the name is left off while it is unknown or empty.
std::string EntryName(const std::string& file, size_t index, std::string_view name) {
  std::string text = file + ": monster " + std::to_string(index);
  if (!name.empty()) text += " \"" + std::string(name) + "\"";
  return text;
}

// Reads the value at 64 bits and only then narrows it, so a number too large for T is refused
// instead of wrapped. 3000000000 is accepted for an int64_t field but is out of range for an
// int32_t one. A value written as 5.0 is refused too, since JSON parsing stores it as a float.
template <typename T>
T ReadInteger(const nlohmann::json& entry, const char* field, const std::string& where) {
  auto it = entry.find(field);
  if (it == entry.end()) throw engine::DataError(where + ": field '" + field + "' is missing");
  // Unsigned values past the signed range and fractions are both authoring mistakes.
  if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t{INT64_MAX})) {
    throw engine::DataError(where + ": field '" + field + "' must be a whole number");
  }
  const int64_t value = it->get<int64_t>();
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    throw engine::DataError(where + ": field '" + field + "' is out of range");
  }
  return static_cast<T>(value);
}

// Distance from a level to the window; 0 inside it.
int64_t DistanceToWindow(int32_t level, Monsters::Window window) {
  // Widened before subtracting, so levels at opposite ends of the int range cannot overflow. For
  // the window 1 to 10, level 14 is 4 away.
  if (level < window.lowest) return int64_t{window.lowest} - level;
  if (level > window.highest) return int64_t{level} - window.highest;
  return 0;
}

}  // namespace

Monsters::Monsters(engine::Random& random, const std::filesystem::path& file)
    : random_(random), monsterList_(LoadCatalogue(file)) {}

Monsters::Monsters(engine::Random& random, MonstersList list) : random_(random), monsterList_(std::move(list)) {}

Monsters::MonstersList Monsters::LoadCatalogue(const std::filesystem::path& file) {
  const std::string fileName = file.string();
  nlohmann::json json = engine::ReadJsonFile(file);
  // The order of the tests matters: indexing a mutable JSON object by an absent key would insert a
  // null, so contains comes first.
  if (!json.is_object() || !json.contains("monsters") || !json["monsters"].is_array()) {
    throw engine::DataError(fileName + ": expected an object with a \"monsters\" list");
  }

  // Every field the loader accepts. A new field must be added here as well as read below, or
  // entries using it are refused.
  static const std::unordered_set<std::string> kFields = {"name", "level", "hp",   "attack",
                                                          "deff", "exp",   "gold", "emblem"};
  MonstersList list;
  const nlohmann::json& entries = json["monsters"];
  list.reserve(entries.size());
  for (size_t index = 0; index < entries.size(); ++index) {
    const nlohmann::json& entry = entries[index];
    if (!entry.is_object()) throw engine::DataError(EntryName(fileName, index, "") + ": expected an object");
    auto name = entry.find("name");
    // The name is read before the other fields so that later errors can quote it.
    if (name == entry.end() || !name->is_string()) {
      throw engine::DataError(EntryName(fileName, index, "") + ": field 'name' must be a text");
    }
    Monster monster;
    monster.name = name->get<std::string>();
    const std::string where = EntryName(fileName, index, monster.name);
    // A misspelt field would otherwise leave its value silently at zero.
    for (const auto& item : entry.items()) {
      if (!kFields.count(item.key())) throw engine::DataError(where + ": unknown field '" + item.key() + "'");
    }
    monster.level = ReadInteger<int32_t>(entry, "level", where);
    monster.hp = ReadInteger<int64_t>(entry, "hp", where);
    monster.attack = ReadInteger<int32_t>(entry, "attack", where);
    monster.deff = ReadInteger<int32_t>(entry, "deff", where);
    monster.exp = ReadInteger<int32_t>(entry, "exp", where);
    monster.gold = ReadInteger<int32_t>(entry, "gold", where);
    // The one optional field. Left out, it stays empty and MonsterEmblem::PathFor falls back to
    // the monster's name.
    if (auto emblem = entry.find("emblem"); emblem != entry.end()) {
      if (!emblem->is_string() || !MonsterEmblem::Known(emblem->get<std::string>())) {
        throw engine::DataError(where + ": field 'emblem' must name a monster family with a picture in " +
                                MonsterEmblem::kFolder);
      }
      monster.emblem = emblem->get<std::string>();
    }
    list.push_back(std::move(monster));
  }
  // Runs once all entries are read, so a missing field in a late entry is reported before a bad
  // value in an early one.
  Validate(list, fileName);
  return list;
}

void Monsters::Validate(const MonstersList& list, const std::string& file) {
  if (list.empty()) throw engine::DataError(file + ": the catalogue holds no monster");
  // These views point into the list's own strings, which stay put because the list is const here.
  std::unordered_set<std::string_view> names;
  for (size_t index = 0; index < list.size(); ++index) {
    const Monster& monster = list[index];
    const std::string where = EntryName(file, index, monster.name);
    if (monster.name.empty()) throw engine::DataError(where + ": the name is empty");
    if (!names.insert(monster.name).second) throw engine::DataError(where + ": the name is used twice");
    if (monster.level < 1) throw engine::DataError(where + ": 'level' must be at least 1");
    if (monster.hp <= 0) throw engine::DataError(where + ": 'hp' must be above 0");
    if (monster.attack < 0) throw engine::DataError(where + ": 'attack' must not be negative");
    if (monster.deff < 0) throw engine::DataError(where + ": 'deff' must not be negative");
    if (monster.exp < 0) throw engine::DataError(where + ": 'exp' must not be negative");
    if (monster.gold < 0) throw engine::DataError(where + ": 'gold' must not be negative");
    // The list is shown in this order, weakest first, and the window check below relies on it.
    if (index > 0 && monster.level < list[index - 1].level) {
      throw engine::DataError(where + ": level " + std::to_string(monster.level) + " is below the level " +
                              std::to_string(list[index - 1].level) + " of the monster before it");
    }
  }
  if (!names.count(TaskDefaultMonster)) {
    throw engine::DataError(file + ": monster \"" + TaskDefaultMonster +
                            "\" is missing (a fresh save's task asks for it)");
  }
  // Tasks draw a monster around the player's level at every level, so no window may be empty.
  for (int32_t level = 1; level <= ExperienceController::MaximumLevel; ++level) {
    const Window window = RandomWindow(level);
    // Finds the first monster at or above the window's lowest level; the binary search depends on
    // the ascending order checked above. If that monster is already past the highest level, so are
    // all after it. For player level 30 the window is 25 to 55, so neighbouring monsters of levels
    // 24 and 56 would fail.
    auto first = std::lower_bound(list.begin(), list.end(), window.lowest,
                                  [](const Monster& monster, int32_t lowest) { return monster.level < lowest; });
    if (first == list.end() || first->level > window.highest) {
      throw engine::DataError(file + ": no monster for player level " + std::to_string(level) + " (levels " +
                              std::to_string(window.lowest) + " to " + std::to_string(window.highest) + ")");
    }
  }
}

const Monsters::Monster& Monsters::GetMonster(int32_t id) const {
  // The negative test comes first because the cast would turn -1 into a huge index.
  if (id < 0 || static_cast<size_t>(id) >= monsterList_.size()) {
    throw std::out_of_range("monster id " + std::to_string(id) + " is outside the catalogue of " +
                            std::to_string(monsterList_.size()));
  }
  return monsterList_[static_cast<size_t>(id)];
}

const Monsters::Monster* Monsters::GetMonsterByName(std::string_view name) const {
  for (const Monster& monster : monsterList_) {
    // The pointer leads into the catalogue itself, so it is valid only as long as this object.
    if (monster.name == name) return &monster;
  }
  return nullptr;
}

int32_t Monsters::GetMonsterIdByName(std::string_view name) const {
  for (size_t index = 0; index < monsterList_.size(); ++index) {
    if (monsterList_[index].name == name) return static_cast<int32_t>(index);
  }
  // 0 is also the first monster's real id; a caller that must tell the two apart can use
  // GetMonsterByName, which returns nullptr.
  return 0;
}

Monsters::Window Monsters::RandomWindow(int32_t currentLvl) {
  // Widened, so that no level near the int limits wraps the window around.
  const int64_t level = currentLvl;
  // Up to level 20 the window starts at 1, and above that it moves with the player: level 20 gives
  // 1 to 25, level 21 gives 16 to 46.
  const int64_t lowest = level <= 20 ? 1 : level - 5;
  const int64_t highest = level <= 20 ? level + 5 : level + 25;
  return Window{engine::SaturateToInt32(lowest), engine::SaturateToInt32(highest)};
}

Monsters::Monster Monsters::GetRandomMonster(int32_t currentLvl) const {
  // Without this check an empty list would reach the nearest-monster branch and dereference its
  // end iterator.
  if (monsterList_.empty()) throw std::out_of_range("the monster catalogue is empty");
  const Window window = RandomWindow(currentLvl);
  const bool anyInside = std::any_of(monsterList_.begin(), monsterList_.end(), [window](const Monster& monster) {
    return monster.level >= window.lowest && monster.level <= window.highest;
  });
  if (!anyInside) {
    // A checked catalogue never gets here; drawing would never end, so take the closest monster.
    auto nearest =
        std::min_element(monsterList_.begin(), monsterList_.end(), [window](const Monster& a, const Monster& b) {
          // On a tie min_element keeps the first, so the monster with the lower id wins.
          return DistanceToWindow(a.level, window) < DistanceToWindow(b.level, window);
        });
    return *nearest;
  }
  const auto count = static_cast<int32_t>(std::min<size_t>(monsterList_.size(), INT32_MAX));
  while (true) {
    // The draw is used as an index directly, so it must stay below count.
    const Monster& drawn = monsterList_[static_cast<size_t>(random_.Range(0, count))];
    // Redrawing keeps the choice even among the monsters inside the window, and the check above
    // guarantees that one exists. With 5 of 50 inside, it takes 10 draws on average, so one call
    // can advance the shared random source by a varying amount.
    if (drawn.level > window.highest || drawn.level < window.lowest) continue;
    return drawn;
  }
}

}  // namespace vornak
