// Turns experience into levels: the 4000-level table, built once at load, the progress
// questions, and the grant that raises the level as often as the amount allows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Component.h"

namespace vornak {

class Analytics;
class StatsController;

class ExperienceController : public engine::Component {
 public:
  static constexpr int32_t MaximumLevel = 4000;
  static constexpr int32_t BaseExperience = 200;
  static constexpr float TableStagger = 1.7f;

  ExperienceController(StatsController& statsController, Analytics& analytics);

  // Builds the table; it must exist before the first display refresh.
  void Awake() override { CreateTable(); }
  void CreateTable();

  int64_t GetExperienceTowardsLevel();
  int64_t GetExperienceToNextLevel();
  int64_t GetNextLevelExperience();
  int32_t GetCurrentLevel();
  int64_t GetTotalExperience();

  void GiveExperiencePoints(int64_t amount);

  // Experience needed to go from `level` to the next; entry 0 is 0.
  int64_t TableEntry(int32_t level) const { return expTable[static_cast<size_t>(level)]; }
  bool TableBuilt() const { return built_; }

 private:
  StatsController& statsController_;
  Analytics& analytics_;
  std::array<int64_t, MaximumLevel + 1> expTable{};
  bool built_ = false;
};

}  // namespace vornak
