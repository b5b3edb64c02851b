/*
 * Builds a table of the experience each level costs, then answers progress questions and grants
 * experience from it. Level and experience live in the stats controller; the table is this class's
 * own, and CreateTable must fill it first, because with entries of zero any balance of zero or
 * more would pay for level after level.
 */
#include "progression/ExperienceController.h"

#include <algorithm>
#include <cmath>

#include "engine/Rounding.h"
#include "services/Analytics.h"
#include "state/StatsController.h"

namespace vornak {

// The stored level is kept inside the table when it is read.
static_assert(StatsController::MaxLevel == ExperienceController::MaximumLevel);

ExperienceController::ExperienceController(StatsController& statsController, Analytics& analytics)
    : statsController_(statsController), analytics_(analytics) {}

void ExperienceController::CreateTable() {
  expTable.fill(0);
  const int32_t stepLevels = MaximumLevel / 50;
  for (int32_t level = 1; level <= MaximumLevel; ++level) {
    // The multiplier steps up every 80 levels (4000 / 50): it is 1 through level 159, 2 from 160,
    // 3 from 240. Level 1 costs 200 and level 2 costs 200 * 2^1.7, rounded to 650.
    int32_t m = level / stepLevels;
    if (m <= 1) m = 1;
    float p = static_cast<float>(BaseExperience) * static_cast<float>(m);
    p = p * powf(static_cast<float>(level), TableStagger);
    expTable[static_cast<size_t>(level)] = static_cast<int64_t>(engine::RoundHalfEvenFloat(p));
  }
  built_ = true;
}

int64_t ExperienceController::GetExperienceTowardsLevel() { return statsController_.GetExp(); }

int64_t ExperienceController::GetExperienceToNextLevel() {
  int32_t level = statsController_.GetLevel();
  if (level >= MaximumLevel) return 0;
  return expTable[static_cast<size_t>(level)] - statsController_.GetExp();
}

int64_t ExperienceController::GetNextLevelExperience() {
  int32_t level = statsController_.GetLevel();
  if (level >= MaximumLevel) return 0;
  return expTable[static_cast<size_t>(level)];
}

int32_t ExperienceController::GetCurrentLevel() { return statsController_.GetLevel(); }

int64_t ExperienceController::GetTotalExperience() {
  int32_t n = std::min(statsController_.GetLevel(), MaximumLevel);
  int64_t total = 0;
  // Entry i is the price of leaving level i, so level 3 with 50 left over gives 0 + 200 + 650 + 50
  // = 900.
  for (int32_t i = 0; i < n; ++i) total += expTable[static_cast<size_t>(i)];
  return total + statsController_.GetExp();
}

void ExperienceController::GiveExperiencePoints(int64_t amount) {
  statsController_.AddExp(amount);
  for (;;) {
    int32_t level = statsController_.GetLevel();
    // A stored level below 1 is not the table's to guard; it only must not index outside it.
    if (level >= MaximumLevel || level < 0) break;
    int64_t need = expTable[static_cast<size_t>(level)];
    if (statsController_.GetExp() < need) break;
    statsController_.AddExp(-need);
    statsController_.AddLevel(1);
    // Set after the level rises, so that the maximum is read at the new level.
    statsController_.SetHp(statsController_.GetMaxHp());
    // `level` was read before the raise, hence the + 1.
    analytics_.LogEvent(Analytics::EventLevelUp, {{Analytics::ParameterLevel, int64_t{level + 1}}});
  }
}

}  // namespace vornak
