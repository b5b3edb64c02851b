// The cloud copy of the player's whole state: one saved game holding the record below as UTF-8
// JSON. Saving replaces the copy; loading restores it only when it is ahead and the player agrees.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "engine/Signal.h"
#include "online/LocalGameServices.h"
#include "online/SavedGameStatus.h"

namespace vornak {

class Items;
class Localisation;
class MenuController;
class StatsController;
namespace engine {
class Scheduler;
}

class CloudSave {
 public:
  // The record; its fields in the order of the JSON keys.
  struct SaveObject {
    std::string backpack;
    std::string equipped;
    int32_t level = 0;
    int64_t hp = 0;
    int32_t energy = 0;
    int64_t gold = 0;
    int64_t exp = 0;
    int32_t fights = 0;
    int32_t ruins = 0;
    int32_t tasks = 0;
    int32_t atk = 0;
    int32_t def = 0;
    int32_t taskInit = 0;
    int32_t taskKills = 0;
    int32_t taskKillsCount = 0;
    std::string taskMonster;
    std::string taskItem;
    int32_t taskItemLevel = 0;

    // One compact line, exactly the 18 keys in field order.
    std::string ToJson() const;
    // Keys in any order, unknown keys ignored, missing ones 0 or empty; nullopt when the text is
    // not an object of this shape (a number out of its field's range included).
    static std::optional<SaveObject> FromJson(std::string_view text);
  };

  struct Services {
    StatsController& stats;
    Items& items;
    LocalGameServices& client;
    MenuController& menuController;
    Localisation& localisation;
    engine::Scheduler& scheduler;
  };

  using AfterLoad = std::function<void(const std::optional<std::string>&)>;

  static constexpr const char* SaveFileName = "vornak_savedata";

  explicit CloudSave(Services services);

  // A record from the cloud has replaced the player's numbers and inventories.
  engine::Signal<> restored;
  // The interactive sign-in a forced request starts when the player is not signed in.
  void SetSignIn(std::function<void(bool silent)> signIn) { signIn_ = std::move(signIn); }

  // A forced request is the player's own (a settings button): it tells the player how it went.
  // The automatic ones (the timer, the start) are silent and only ever offer a better copy.
  void SaveGameToCloud(bool forced);
  void LoadGameFromCloud(bool forced);
  void LoadFromCloud(AfterLoad afterLoadAction, bool forced);
  void LoadCloudData(const std::optional<std::string>& data, bool forced);

  // Whether the cloud record is further ahead than the device's level, experience and fights.
  static bool IsBetter(const SaveObject& cloud, int32_t level, int64_t exp, int32_t fights);
  SaveObject BuildSaveObject();
  void Restore(const SaveObject& record);

  bool isProcessing = false;
  std::optional<std::string> loadedData;

 private:
  using SavedGame = LocalGameServices::SavedGame;
  void OpenSavedGame(std::function<void(SavedGameStatus, SavedGame)> answer);
  void OnFileOpenToSave(SavedGameStatus status, const SavedGame& game, bool forced);
  void OnGameSave(SavedGameStatus status, bool forced);
  void OnFileOpenToLoad(SavedGameStatus status, const SavedGame& game, bool forced);
  void OnGameLoad(SavedGameStatus status, const std::optional<std::string>& bytes, bool forced);
  void ProcessCloudData(const std::optional<std::string>& bytes, bool forced);
  engine::Routine LoadFromCloudRoutine(AfterLoad afterLoadAction, bool forced);
  // The record when it can be restored whole: a level of 1 or more and inventories that read.
  std::optional<SaveObject> Restorable(const std::string& data) const;
  void Offer(const SaveObject& record);
  void LoginFailed();
  // The message of a forced request; an automatic one says nothing.
  void Tell(bool forced, const std::string& text);

  Services services_;
  std::function<void(bool)> signIn_;
};

}  // namespace vornak
