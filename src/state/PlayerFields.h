// The player's numbers, one row each: how the store keeps it, what the console calls it and its
// name in the cloud record. The store, the console's `stats` and `set` and the cloud record all
// go through this table, so a new number is one row (and its getter and setter).
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <variant>

namespace vornak {

// In the order the console prints them (and the cloud record, for the fields it holds).
enum class PlayerField : int32_t {
  Level,
  Health,
  MaxHealth,
  Energy,
  Gold,
  Experience,
  Fights,
  Ruins,
  TasksCompleted,
  Attack,
  Defence,
  TaskStarted,
  TaskKills,
  TaskKillTarget,
  TaskMonster,
  TaskItem,
  TaskItemLevel,
  TermsAccepted,
  AutoHealPercent,
  HealWithEnergy,
};

enum class FieldType : int32_t {
  Int,   // 32 bits
  Long,  // 64 bits
  Text,
  Flag,  // 0 or 1
  Mark,  // 0 until raised, then 1 for good
};

enum class FieldStorage : int32_t {
  Scrambled,  // the number as text, scrambled by the codec
  Plain,      // a plain integer entry
  Derived,    // not stored: computed from other numbers
};

struct PlayerFieldInfo {
  PlayerField field;
  const char* storeKey;  // hashed into the store's entry name (the game's own spelling, kept)
  FieldStorage storage;
  FieldType type;
  int64_t defaultNumber;    // what an absent entry reads as
  const char* defaultText;  // the same, for a text
  const char* consoleName;
  const char* cloudName;  // nullptr: not in the cloud record
};

inline constexpr PlayerFieldInfo kPlayerFields[] = {
    {PlayerField::Level, "Level", FieldStorage::Scrambled, FieldType::Int, 1, "", "level", "level"},
    {PlayerField::Health, "Health", FieldStorage::Scrambled, FieldType::Long, 20, "", "hp", "hp"},
    {PlayerField::MaxHealth, nullptr, FieldStorage::Derived, FieldType::Long, 0, "", "maxHp", nullptr},
    {PlayerField::Energy, "Energy", FieldStorage::Scrambled, FieldType::Int, 0, "", "energy", "energy"},
    {PlayerField::Gold, "Gold", FieldStorage::Scrambled, FieldType::Long, 1000, "", "gold", "gold"},
    {PlayerField::Experience, "Experience", FieldStorage::Scrambled, FieldType::Long, 0, "", "exp", "exp"},
    {PlayerField::Fights, "StatsFights", FieldStorage::Scrambled, FieldType::Int, 0, "", "fights", "fights"},
    {PlayerField::Ruins, "StatsRuins", FieldStorage::Scrambled, FieldType::Int, 0, "", "ruins", "ruins"},
    {PlayerField::TasksCompleted, "TasksCompleted", FieldStorage::Scrambled, FieldType::Int, 0, "", "tasks", "tasks"},
    // The store keeps the equipment's part; the console and the cloud record show the total.
    {PlayerField::Attack, "Attack", FieldStorage::Scrambled, FieldType::Int, 0, "", "atk", "atk"},
    {PlayerField::Defence, "Defence", FieldStorage::Scrambled, FieldType::Int, 0, "", "def", "def"},
    {PlayerField::TaskStarted, "TasksInitiaded", FieldStorage::Scrambled, FieldType::Mark, 0, "", "taskInit",
     "taskInit"},
    {PlayerField::TaskKills, "CurrentTaskKills", FieldStorage::Scrambled, FieldType::Int, 0, "", "taskKills",
     "taskKills"},
    {PlayerField::TaskKillTarget, "CurrentTaskMonstersCount", FieldStorage::Scrambled, FieldType::Int, 100, "",
     "taskKillsCount", "taskKillsCount"},
    {PlayerField::TaskMonster, "CurrentTaskMonster", FieldStorage::Scrambled, FieldType::Text, 0, "Rat", "taskMonster",
     "taskMonster"},
    {PlayerField::TaskItem, "CurrentTaskItem", FieldStorage::Scrambled, FieldType::Text, 0, "Short sword", "taskItem",
     "taskItem"},
    {PlayerField::TaskItemLevel, "CurrentTaskItemLevel", FieldStorage::Scrambled, FieldType::Int, 15, "",
     "taskItemLevel", "taskItemLevel"},
    {PlayerField::TermsAccepted, "TOS", FieldStorage::Scrambled, FieldType::Flag, 0, "", "tos", nullptr},
    {PlayerField::AutoHealPercent, "GlobalAutoHeal", FieldStorage::Plain, FieldType::Int, 70, "", "autoHeal", nullptr},
    {PlayerField::HealWithEnergy, "GlobalHealType", FieldStorage::Plain, FieldType::Flag, 0, "", "healType", nullptr},
};

inline constexpr size_t kPlayerFieldCount = std::size(kPlayerFields);

constexpr bool FieldsInEnumOrder() {
  for (size_t i = 0; i < kPlayerFieldCount; ++i)
    if (static_cast<size_t>(kPlayerFields[i].field) != i) return false;
  return true;
}
static_assert(FieldsInEnumOrder(), "kPlayerFields must list the fields in PlayerField order");

inline const PlayerFieldInfo& InfoOf(PlayerField field) { return kPlayerFields[static_cast<size_t>(field)]; }

// A number (flags as 0 or 1) or a text, as one field holds it.
using PlayerValue = std::variant<int64_t, std::string>;

}  // namespace vornak
