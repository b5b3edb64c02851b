// Reports the player's counters to the game services: every leaderboard and counter achievement
// in one batch, recomputed from the numbers of the moment; nothing is remembered between batches.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "state/StatsController.h"

namespace vornak {

class ExperienceController;
class GameServicesClient;
class Items;

class AchievementReporter {
 public:
  struct Achievement {
    const char* id;
    int32_t threshold;
  };
  // The counter families in reporting order, by rising threshold.
  static std::span<const Achievement> FightAchievements();
  static std::span<const Achievement> RuinAchievements();
  static std::span<const Achievement> TaskAchievements();
  static std::span<const Achievement> LevelAchievements();
  static std::span<const Achievement> UpgradeCountAchievements();
  // The nine pieces of the full set, as the backpack must hold them at level 100.
  static std::span<const char* const> GhastlySet();

  AchievementReporter(StatsController& stats, ExperienceController& experience, Items& items,
                      GameServicesClient& client);
  void SetGameServices(GameServicesClient& client) { client_ = &client; }

  // (v / T) * 100 in double, dividing first; above 100 is 100, else rounded half to even.
  static double CounterProgress(int32_t value, int32_t threshold);

  void SyncGameServices();
  // The leaderboard a single write moves at once: the level as set (a restore, the console), the
  // fight, ruin and task counts as play raises them.
  void ReportChange(const StatsController::Change& change);
  void ItemsAchievment();
  void GhastlySetAchievment();
  void UpgradeAchievment();

 private:
  void ReportFamily(std::span<const Achievement> family, int32_t value);

  StatsController& stats_;
  ExperienceController& experience_;
  Items& items_;
  GameServicesClient* client_;
};

}  // namespace vornak
