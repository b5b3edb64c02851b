// Runs the game from start to quit: the start-up order and its two timed routines, energy
// regeneration online and offline, the time stamp on background and quit, the display copy for the
// status bars, the back key and swipe, music, and the reset and exit actions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"

namespace vornak {

namespace engine {
class DataFolder;
class DebugLog;
class FrameLoop;
class Input;
class LocalClock;
class MusicPlayer;
class PreferenceStore;
}  // namespace engine
class ExperienceController;
class Localisation;
class MenuController;
class StatsController;

class GameManager : public engine::Component {
 public:
  // Calls into parts of the game that are connected by the scene as they exist.
  struct Hooks {
    std::function<void()> loadInventories;  // both inventory files
    std::function<void()> initSound;        // the stored sound setting
    std::function<void(bool silent)> signInGameServices;
    std::function<void()> checkServiceDependencies;  // answers later, on a worker thread
  };

  struct Engine {
    engine::FrameLoop& frameLoop;
    engine::Scheduler& scheduler;
    engine::LocalClock& clock;
    engine::PreferenceStore& store;
    engine::DataFolder& dataFolder;
    engine::DebugLog& log;
    engine::Input& input;
    engine::MusicPlayer& music;
  };

  static constexpr const char* LastTimeKey = "LastTime";
  static constexpr const char* LastDayKey = "LastDay";
  static constexpr const char* LastDayStreakKey = "LastDayStreak";

  GameManager(Engine engine, StatsController& statsController, ExperienceController& experienceController);
  void Wire(MenuController& menuController, Localisation& localisation) {
    menuController_ = &menuController;
    localisation_ = &localisation;
  }
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  void SetAudioClips(std::vector<std::string> clips) { audioClips_ = std::move(clips); }

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void RefreshStats();
  void RecoverEnergy();
  void PlayMusic();
  void AcceptTOS();
  void ResetAll();
  void ExitGame();

  // Short amounts for every page: 1.5K, 999.99K, 9223.37P; below 1000 and negatives unchanged.
  static std::string ChangeNumber(int64_t amount);

  // Display copy, as the last refresh read it.
  int32_t currentLevel = 0;
  int64_t currentHp = 0;
  int32_t currentEnergy = 0;
  int64_t currentGold = 0;
  int64_t maxHp = 0;
  int32_t maxEnergy = 0;
  static constexpr int32_t energyReg = 4;

 private:
  // The stored text; an entry that does not unscramble is logged and counts as absent, and
  // `consequence` ends the log line with what the game does instead.
  std::optional<std::string> ReadStoredText(const char* key, std::string_view consequence = "");
  void OfflineRegeneration();
  void CheckDayRewards();
  void RecordTime();
  engine::Routine waitOneSecond();
  engine::Routine waitThreeSeconds();

  Engine engine_;
  StatsController& statsController_;
  ExperienceController& experienceController_;
  MenuController* menuController_ = nullptr;
  Localisation* localisation_ = nullptr;
  Hooks hooks_;
  std::vector<std::string> audioClips_;
  size_t currentAudioId_ = 0;
  engine::TimerHandle regeneration_ = 0;
};

}  // namespace vornak
