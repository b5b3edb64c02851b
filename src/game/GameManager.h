// Runs the game from start to quit: the start-up order and its two timed routines, energy
// regeneration online and offline, the time stamp on background and quit, the display copy for the
// status bars, music, and the reset and exit actions. What the player must be shown (the terms, the
// daily reward, new bars) it announces; the pages listen.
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
#include "engine/Signal.h"
#include "game/PlayerBars.h"
#include "state/StatsController.h"

namespace vornak {

namespace engine {
class DataFolder;
class DebugLog;
class FrameLoop;
class LocalClock;
class MusicPlayer;
class PreferenceStore;
}  // namespace engine
class ExperienceController;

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
    engine::MusicPlayer& music;
  };

  // A day's reward as it was paid: the streak it continues, the gold and the experience.
  struct DailyReward {
    int32_t streak;
    int64_t gold;
    int64_t experience;
  };

  static constexpr const char* LastTimeKey = "LastTime";
  static constexpr const char* LastDayKey = "LastDay";
  static constexpr const char* LastDayStreakKey = "LastDayStreak";

  GameManager(Engine engine, StatsController& statsController, ExperienceController& experienceController);
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  void SetAudioClips(std::vector<std::string> clips) { audioClips_ = std::move(clips); }

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Reads the bars from the store and announces them; a write through the statistics controller
  // updates its own part without this.
  void RefreshBars();
  void RecoverEnergy();
  void PlayMusic();
  void AcceptTOS();
  void ResetAll();
  void ExitGame();

  // The display copy, as the last refresh read it.
  const PlayerBars& Bars() const { return bars_; }
  static constexpr int32_t energyReg = 4;

  // Raised with the display copy whenever it is read or one of its numbers is written; the status
  // bar redraws only what differs from what it shows.
  engine::Signal<const PlayerBars&> barsRefreshed;
  // The terms have not been accepted yet (three seconds after start), and now they are.
  engine::Signal<> termsNeeded;
  engine::Signal<> termsAccepted;
  engine::Signal<const DailyReward&> dailyRewardPaid;

 private:
  // The stored text; an entry that does not unscramble is logged and counts as absent, and
  // `consequence` ends the log line with what the game does instead.
  std::optional<std::string> ReadStoredText(const char* key, std::string_view consequence = "");
  void OfflineRegeneration();
  void CheckDayRewards();
  void RecordTime();
  void OnStatChanged(const StatsController::Change& change);
  engine::Routine waitOneSecond();
  engine::Routine waitThreeSeconds();

  Engine engine_;
  StatsController& statsController_;
  ExperienceController& experienceController_;
  PlayerBars bars_;
  bool barsRead_ = false;
  Hooks hooks_;
  std::vector<std::string> audioClips_;
  size_t currentAudioId_ = 0;
  engine::TimerHandle regeneration_ = 0;
};

}  // namespace vornak
