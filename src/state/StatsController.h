// The single owner of the player's persistent numbers. Nothing is kept in memory: every getter
// reads the preference store and every setter writes it at once, through the codec, and announces
// what it wrote: the status bars, the fight page's heal settings, the milestone popups and the
// leaderboards listen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "state/PlayerFields.h"

namespace vornak {

namespace engine {
class PreferenceStore;
class DebugLog;
}  // namespace engine

class StatsController : public engine::Component {
 public:
  static constexpr int32_t HpMultiplier = 45;
  static constexpr int32_t MaxEnergy = 500;
  // The levels the experience table has: a stored level indexes it, so it is kept inside.
  static constexpr int32_t MinLevel = 1;
  static constexpr int32_t MaxLevel = 4000;

  // One write: which number, and whether play raised it (AddLevel, AddFight, ...) or it was set
  // outright (a restore, the console, a new task). Leaderboards and milestones tell the two apart.
  struct Change {
    PlayerField field;
    bool added;
  };

  StatsController(engine::PreferenceStore& store, engine::DebugLog& log);

  // Raised after every write of a number, once the store holds it.
  engine::Signal<const Change&> changed;

  // A stored level outside MinLevel..MaxLevel (a damaged store, a cloud record) is repaired to the
  // nearest valid one, written back and logged.
  int32_t GetLevel();
  void SetLevel(int32_t value);
  void AddLevel(int32_t value);

  int64_t GetHp();
  void SetHp(int64_t value);
  void AddHp(int64_t value);
  int64_t GetMaxHp();

  int32_t GetEnergy();
  int32_t GetMaxEnergy() const { return MaxEnergy; }
  void SetEnergy(int32_t value);
  void AddEnergy(int32_t value);

  int64_t GetExp();
  void SetExp(int64_t value);
  void AddExp(int64_t value);

  int64_t GetGold();
  void SetGold(int64_t value);
  void AddGold(int64_t value);

  int32_t GetFights();
  void SetFights(int32_t value);
  void AddFight();
  int32_t GetRuinsDiscovered();
  void SetRuinsDiscovered(int32_t value);
  void AddRuinDiscovered();
  int32_t GetTasksCompleted();
  void SetTasksCompleted(int32_t value);
  void AddTaskCompleted();

  int32_t TasksInitiated();
  void SetTasksInitiated();
  int32_t GetCurrentTaskKills();
  void SetCurrentTaskKills(int32_t value);
  void ResetTaskKills();
  void AddCurrentTaskKill();
  int32_t GetCurrentTaskMonstersCount();
  void SetCurrentTaskMonstersCount(int32_t value);
  std::string GetCurrentTaskMonster();
  void SetCurrentTaskMonster(std::string_view name);
  std::string GetCurrentTaskItem();
  void SetCurrentTaskItem(std::string_view name);
  int32_t GetCurrentTaskItemLevel();
  void SetCurrentTaskItemLevel(int32_t value);

  int32_t GetAttack();
  void SetAttack(int32_t value);
  int32_t GetDefence();
  void SetDefence(int32_t value);
  // The stored equipment attack alone, without the level part.
  int32_t GetEquipmentAttack();

  bool CheckTOS();
  void AcceptTOS(bool active);

  int32_t GetAutoHealValue();
  // Typed text that is not a whole number changes nothing; a number is kept within 0 to 100.
  void ChangeAutoHealValue(std::string_view text);
  bool GetHealType();
  void ToggleHealType(bool status);

  // Any number of the table, as its getter returns it (a flag or a mark as 0 or 1).
  PlayerValue Get(PlayerField field);
  // Through the field's own setter: a number for a number field, a text for a text. A mark is
  // raised by 1 and left as it is by anything else. A derived number has no setter: throws
  // std::logic_error.
  void Set(PlayerField field, const PlayerValue& value);

  // Entries kept outside the table of numbers: time stamps, the day count, plain settings.
  // nullopt when absent; throws FormatError when the entry does not unscramble.
  std::optional<std::string> ReadText(std::string_view key);
  void WriteText(std::string_view key, std::string_view value);
  int32_t ReadSetting(std::string_view key, int32_t defaultValue);
  void WriteSetting(std::string_view key, int32_t value);

  // The maximum health of a level, as GetMaxHp computes it for the stored level.
  static int64_t MaxHpForLevel(int32_t level);

 private:
  // Absent entries read as the table's default. Every write announces itself.
  const std::string& EntryName(PlayerField field) const;
  int32_t ReadInt(PlayerField field);
  int64_t ReadLong(PlayerField field);
  std::string ReadName(PlayerField field);
  int32_t ReadPlain(PlayerField field);
  void WriteValue(PlayerField field, std::string_view text, bool added = false);
  void WriteInt(PlayerField field, int64_t value, bool added = false);
  void WritePlain(PlayerField field, int32_t value);

  engine::PreferenceStore& store_;
  engine::DebugLog& log_;
  // The last out-of-range level logged: a store that cannot take the repair is not logged again.
  std::optional<int32_t> repairedLevel_;
  // Hashed once per stored field: the hash never changes. Empty for a derived number.
  std::array<std::string, kPlayerFieldCount> entryNames_;
};

}  // namespace vornak
