// The single owner of the player's persistent numbers. Nothing is kept in memory: every getter
// reads the preference store and every setter writes it at once, through the codec.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace vornak {

namespace engine {
class PreferenceStore;
class DebugLog;
class Element;
class InputField;
}  // namespace engine
class Analytics;
class GameServicesClient;
class Localisation;
class MenuController;

class StatsController : public engine::Component {
 public:
  static constexpr int32_t hpMultiplier = 45;
  static constexpr int32_t maxEnergy = 500;
  // The levels the experience table has: a stored level indexes it, so it is kept inside.
  static constexpr int32_t minLevel = 1;
  static constexpr int32_t maxLevel = 4000;

  StatsController(engine::PreferenceStore& store, Analytics& analytics, Localisation& localisation,
                  GameServicesClient& gameServices, engine::DebugLog& log);

  // The automatic-fight page's healing controls; the menu controller for milestone popups.
  void Wire(MenuController& menuController, engine::Element& healTypeGold, engine::Element& healTypeEnergy,
            engine::InputField& healInput);
  void SetGameServices(GameServicesClient& gameServices) { gameServices_ = &gameServices; }

  void Start() override;

  // A stored level outside minLevel..maxLevel (a damaged store, a cloud record) is repaired to the
  // nearest valid one, written back and logged.
  int32_t GetLevel();
  void SetLevel(int32_t value);
  void AddLevel(int32_t value);

  int64_t GetHp();
  void SetHp(int64_t value);
  void addHp(int64_t value);
  int64_t GetMaxHp();

  int32_t GetEnergy();
  int32_t GetMaxEnergy() const { return maxEnergy; }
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

  int32_t TasksInitiaded();
  void SetTasksInitiaded();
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
  void ChangeAutoHealValue(std::string_view text);
  bool GetHealType();
  void ToggleHealType(bool status);

  bool isAuthenticated() const;

  // Entries kept outside the table of numbers: time stamps, the day count, plain settings.
  // nullopt when absent; throws FormatError when the entry does not unscramble.
  std::optional<std::string> ReadText(std::string_view key);
  void WriteText(std::string_view key, std::string_view value);
  int32_t ReadSetting(std::string_view key, int32_t defaultValue);
  void WriteSetting(std::string_view key, int32_t value);

  // The maximum health of a level, as GetMaxHp computes it for the stored level.
  static int64_t MaxHpForLevel(int32_t level);

 private:
  enum Key : size_t {
    kLevel, kHealth, kEnergy, kGold, kExperience, kFights, kRuins, kTasksInitiaded, kTasksCompleted,
    kTaskKills, kTaskMonstersCount, kTaskMonster, kTaskItem, kTaskItemLevel, kAttack, kDefence, kTos,
    kAutoHeal, kHealType, kKeyCount
  };
  const std::string& EntryName(Key key);
  int32_t ReadInt(Key key, int32_t defaultValue);
  int64_t ReadLong(Key key, int64_t defaultValue);
  std::string ReadName(Key key, std::string_view defaultValue);
  void WriteValue(Key key, std::string_view text);
  void WriteInt(Key key, int64_t value);
  void ShowHealType(bool energy);

  engine::PreferenceStore& store_;
  Analytics& analytics_;
  Localisation& localisation_;
  GameServicesClient* gameServices_;
  MenuController* menuController_ = nullptr;
  engine::Element* healTypeGold_ = nullptr;
  engine::Element* healTypeEnergy_ = nullptr;
  engine::InputField* healInput_ = nullptr;
  engine::DebugLog& log_;
  // The last out-of-range level logged: a store that cannot take the repair is not logged again.
  std::optional<int32_t> repairedLevel_;
  std::array<std::string, kKeyCount> entryNames_;  // hashed once per key: the hash never changes
};

}  // namespace vornak
