// The one way to the game services: every score and achievement report goes through here, so
// signing in or out swaps the client in one place. A batch sends every leaderboard and counter
// achievement at once, recomputed from the counters of the moment; nothing is remembered.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "state/StatsController.h"

namespace vornak {

class GameServicesClient;

class AchievementReporter {
 public:
  struct Achievement {
    const char* id;
    int32_t threshold;
  };
  // What a batch reports, read from the player's state when the batch is sent.
  struct Counters {
    int32_t level = 0;
    int32_t fights = 0;
    int32_t ruins = 0;
    int32_t tasks = 0;
    int64_t totalExperience = 0;
    int32_t itemsAtMaxUpgrade = 0;   // backpack and equipment
    bool fullSetInBackpack = false;  // every piece of the full set at the top upgrade level
  };
  // The counter families in reporting order, by rising threshold.
  static std::span<const Achievement> FightAchievements();
  static std::span<const Achievement> RuinAchievements();
  static std::span<const Achievement> TaskAchievements();
  static std::span<const Achievement> LevelAchievements();
  static std::span<const Achievement> UpgradeCountAchievements();

  explicit AchievementReporter(GameServicesClient& client);
  // The client changes when the player signs in or out.
  void SetGameServices(GameServicesClient& client) { client_ = &client; }
  // Where a batch reads its counters; the scene sets it once the game's state exists.
  void SetCounters(std::function<Counters()> counters) { counters_ = std::move(counters); }
  bool IsAuthenticated() const;

  // (v / T) * 100 in double, dividing first; above 100 is 100, else rounded half to even.
  static double CounterProgress(int32_t value, int32_t threshold);

  // The leaderboard a single write moves at once: the level as set (a restore, the console), the
  // fight, ruin and task counts as play raises them.
  void Listen(StatsController& stats);
  void ReportChange(const StatsController::Change& change, StatsController& stats);

  // Single reports.
  void ReportHighestLevel(int32_t level);
  void ReportTotalFights(int32_t fights);
  void ReportRuinsDiscovered(int32_t ruins);
  void ReportTasksCompleted(int32_t tasks);
  void ReportItemUpgraded();
  void ReportOnlineVersion();

  void SyncGameServices();

 private:
  void ReportFamily(std::span<const Achievement> family, int32_t value);

  GameServicesClient* client_;
  std::function<Counters()> counters_;
};

}  // namespace vornak
