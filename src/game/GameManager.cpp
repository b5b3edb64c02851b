/*
 * Keeps the player's energy, daily reward, music and status bar numbers going while the game runs.
 * Start launches two delayed routines, credits energy for the time away and sets up the repeating
 * refill. Stat changes come back through OnStatChanged, which updates the cached bars_ and emits
 * it. The time written on pause or quit is what the next start or resume measures from.
 */
#include "game/GameManager.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/DataFolder.h"
#include "engine/DateTime.h"
#include "engine/DebugLog.h"
#include "engine/FrameLoop.h"
#include "engine/LocalClock.h"
#include "engine/MusicPlayer.h"
#include "engine/PreferenceStore.h"
#include "engine/Rounding.h"
#include "engine/StorageError.h"
#include "progression/ExperienceController.h"
#include "state/FormatError.h"
#include "state/InventoryFiles.h"
#include "state/StatsController.h"

namespace vornak {

GameManager::GameManager(Engine engine, StatsController& statsController, ExperienceController& experienceController)
    : engine_(engine), statsController_(statsController), experienceController_(experienceController) {
  // Connected before Start, so stat writes made during start-up reach the bars too. The handler
  // holds this, so the object must not move while connected.
  statsController_.changed.Connect([this](const StatsController::Change& change) { OnStatChanged(change); });
}

void GameManager::Start() {
  engine_.frameLoop.SetKeepAwake(true);
  engine_.frameLoop.SetTargetFrameRate(60);
  if (hooks_.checkServiceDependencies) hooks_.checkServiceDependencies();
  // Both routines begin with a wait, so the terms check, the daily reward and the loading hooks
  // come after the offline refill below.
  engine_.scheduler.StartRoutine(waitThreeSeconds());
  engine_.scheduler.StartRoutine(waitOneSecond());
  OfflineRegeneration();
  if (bars_.energy < bars_.maxEnergy) statsController_.AddEnergy(1);
  RefreshBars();
  // Each call adds one point, so an interval of 1 / energyReg gives energyReg points a second, the
  // rate OfflineRegeneration also uses.
  regeneration_ = engine_.scheduler.InvokeRepeating(1.0, 1.0 / energyReg, [this] { RecoverEnergy(); });
}

void GameManager::Update() {
  if (!engine_.music.IsPlaying()) PlayMusic();
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) {
    RecordTime();
  } else {
    OfflineRegeneration();
  }
}

void GameManager::OnApplicationQuit() { RecordTime(); }

void GameManager::RecordTime() { statsController_.WriteText(LastTimeKey, engine_.clock.Now().Format()); }

// Only a FormatError is turned into nullopt; other exceptions pass through. The consequence ends
// the log line, so a caller can say what it does instead.
std::optional<std::string> GameManager::ReadStoredText(const char* key, std::string_view consequence) {
  try {
    return statsController_.ReadText(key);
  } catch (const FormatError& error) {
    engine_.log.LogError(std::string(key) + " cannot be read (" + error.what() + ")" + std::string(consequence));
    return std::nullopt;
  }
}

void GameManager::OfflineRegeneration() {
  engine::DateTime now = engine_.clock.Now();
  // Without a readable stamp this stays equal to now, so the elapsed time is 0 and nothing is
  // added.
  engine::DateTime last = now;
  if (auto stored = ReadStoredText(LastTimeKey, "; counting no time away")) {
    if (auto parsed = engine::DateTime::Parse(*stored)) {
      last = *parsed;
    } else {
      engine_.log.LogError("LastTime '" + *stored + "' is not a date and time; counting no time away");
    }
  }
  // Half a second rounds to 0 and 1.5 to 2. A clock set back gives a negative number, which the
  // next test drops as well.
  double elapsed = engine::RoundHalfEven(now.SecondsSince(last));
  if (elapsed < 1.0) return;
  // A product past 32 bits (about 17 years away, or a clock set that far ahead) simply fills energy.
  double energy = elapsed * energyReg;
  // The limit is tested before the cast, since converting a double too large for int32_t is
  // undefined.
  int32_t amount =
      energy > std::numeric_limits<int32_t>::max() ? StatsController::MaxEnergy : static_cast<int32_t>(energy);
  statsController_.AddEnergy(amount);
}

engine::Routine GameManager::waitOneSecond() {
  co_await engine::WaitSeconds{1.0};
  if (hooks_.loadInventories) hooks_.loadInventories();
  if (hooks_.initSound) hooks_.initSound();
  PlayMusic();
}

engine::Routine GameManager::waitThreeSeconds() {
  co_await engine::WaitSeconds{3.0};
  // The routine does not wait for an answer: the reward check and the sign-in follow whether or
  // not the terms are accepted.
  if (!statsController_.CheckTOS()) {
    termsNeeded.Emit();
    statsController_.SetEnergy(StatsController::MaxEnergy);
  }
  CheckDayRewards();
  co_await engine::WaitSeconds{1.0};
  if (hooks_.signInGameServices) hooks_.signInGameServices(true);
}

void GameManager::CheckDayRewards() {
  engine::DateTime now = engine_.clock.Now();
  // Unreadable entries count as absent: a broken day stamp must not cost the player the start-up.
  int32_t streak = 0;
  std::optional<engine::DateTime> lastDay;
  if (auto stored = ReadStoredText(LastDayStreakKey)) {
    try {
      // stoi throws on text without a leading number and on one out of range; the streak then
      // stays 0. "12x" reads as 12.
      streak = std::stoi(*stored);
    } catch (const std::exception&) {
      engine_.log.LogError("LastDayStreak '" + *stored + "' is not a number; counting it as absent");
    }
  }
  if (auto stored = ReadStoredText(LastDayKey)) {
    lastDay = engine::DateTime::Parse(*stored);
    if (!lastDay) engine_.log.LogError("LastDay '" + *stored + "' is not a day stamp; counting it as absent");
  }
  // The first run starts counting today: the difference becomes 0 days and nothing is paid.
  if (!lastDay) {
    statsController_.WriteText(LastDayKey, now.FormatDay());
    lastDay = now;
  }
  // Floor, not truncation: 1.9 days count as 1, and a clock an hour behind the stamp gives -1,
  // which resets the streak instead of passing as the same day.
  auto days = static_cast<int32_t>(std::floor(now.SecondsSince(*lastDay) / 86400.0));
  if (days == 0) return;
  statsController_.WriteText(LastDayKey, now.FormatDay());
  if (days != 1) {
    statsController_.WriteText(LastDayStreakKey, "0");
    return;
  }
  streak += 1;
  statsController_.WriteText(LastDayStreakKey, std::to_string(streak));
  // Level and next-level need are read before the experience is given, as that may raise the level
  // and with it the reward.
  int32_t level = statsController_.GetLevel();
  int64_t next = experienceController_.GetNextLevelExperience();
  // The halving is in whole numbers, so a need of 101 gives 50.
  const int64_t experience = engine::RoundToLong(static_cast<float>(next / 2));
  // Level 3 pays 300000. In 32 bits the product would overflow from level 21475 on.
  int64_t gold = int64_t{level} * 100000;
  experienceController_.GiveExperiencePoints(experience);
  statsController_.AddGold(gold);
  dailyRewardPaid.Emit(DailyReward{streak, gold, experience});
}

// Four times a second: the regeneration, then a look at the store, which other code (a reset)
// also writes. The status bar does nothing when the numbers are the ones it shows.
void GameManager::RecoverEnergy() {
  if (bars_.energy < bars_.maxEnergy) statsController_.AddEnergy(1);
  RefreshBars();
}

void GameManager::RefreshBars() {
  bars_.level = statsController_.GetLevel();
  bars_.hp = statsController_.GetHp();
  bars_.energy = statsController_.GetEnergy();
  bars_.gold = statsController_.GetGold();
  bars_.maxHp = statsController_.GetMaxHp();
  bars_.maxEnergy = StatsController::MaxEnergy;
  bars_.energyPerSecond = energyReg;
  bars_.levelProgress = experienceController_.GetExperienceTowardsLevel();
  bars_.levelNeeded = experienceController_.GetNextLevelExperience();
  // Set before the signal, so a stat written by a listener leads to a partial update and not to
  // another full read.
  barsRead_ = true;
  barsRefreshed.Emit(bars_);
}

// Only the part of the copy that the write touched is read again, once the whole copy has been.
void GameManager::OnStatChanged(const StatsController::Change& change) {
  const bool shown = change.field == PlayerField::Level || change.field == PlayerField::Health ||
                     change.field == PlayerField::Energy || change.field == PlayerField::Gold ||
                     change.field == PlayerField::Experience;
  if (!shown) return;
  // Before the first full read, a partial update would send out the other numbers at their initial
  // values.
  if (!barsRead_) {
    RefreshBars();
    return;
  }
  switch (change.field) {
    case PlayerField::Level:
      bars_.level = statsController_.GetLevel();
      // A new level also changes the health limit and the experience needed, so both are renewed
      // with it.
      bars_.maxHp = StatsController::MaxHpForLevel(bars_.level);
      bars_.levelNeeded = experienceController_.GetNextLevelExperience();
      break;
    case PlayerField::Health:
      bars_.hp = statsController_.GetHp();
      break;
    case PlayerField::Energy:
      bars_.energy = statsController_.GetEnergy();
      break;
    case PlayerField::Gold:
      bars_.gold = statsController_.GetGold();
      break;
    case PlayerField::Experience:
      bars_.levelProgress = experienceController_.GetExperienceTowardsLevel();
      break;
    default:
      return;
  }
  bars_.maxEnergy = StatsController::MaxEnergy;
  bars_.energyPerSecond = energyReg;
  barsRefreshed.Emit(bars_);
}

void GameManager::PlayMusic() {
  if (audioClips_.empty()) return;
  if (currentAudioId_ >= audioClips_.size()) currentAudioId_ = 0;
  engine_.music.Play(audioClips_[currentAudioId_]);
  // The index names the next clip: three clips play as 0, 1, 2, 0. The test above brings it back
  // to 0 should the list be shorter by then.
  currentAudioId_ = (currentAudioId_ + 1) % audioClips_.size();
}

void GameManager::AcceptTOS() {
  statsController_.AcceptTOS(true);
  termsAccepted.Emit();
}

void GameManager::ResetAll() {
  engine_.store.DeleteAll();
  // A failed deletion is logged and the loop goes on, so the other file is still tried. No bars
  // are sent from here; the next RecoverEnergy reads the emptied store.
  for (const char* file : {InventoryFiles::Backpack, InventoryFiles::Equipped}) {
    try {
      engine_.dataFolder.Delete(file);
    } catch (const engine::StorageError& error) {
      engine_.log.LogError("reset could not delete " + engine_.dataFolder.PathOf(file).string() + ": " + error.what());
    }
  }
}

void GameManager::ExitGame() { engine_.frameLoop.Quit(); }

}  // namespace vornak
