// The one current task: beat a monster so many times and bring an item at an exact upgrade level.
// Drawn near the player's level, kept in the player's numbers, shown on the tasks page, paid in
// experience when handed in.
#pragma once

#include <cstdint>

namespace vornak {

namespace engine {
class Button;
class Image;
class Label;
class Random;
}  // namespace engine
class AchievementReporter;
class Analytics;
class ExperienceController;
class FightController;
class Items;
class Localisation;
class MenuController;
class Monsters;
class StatsController;

class TaskController {
 public:
  // The tasks page's controls. Every one must be there.
  struct Elements {
    engine::Label* taskInfo = nullptr;
    engine::Button* taskInfoBtn = nullptr;  // fights the task monster
    engine::Label* completedTasks = nullptr;
    engine::Image* previewItem = nullptr;  // the wanted item's picture
    engine::Label* previewLevel = nullptr;
    engine::Button* completeBtn = nullptr;
    engine::Button* resetBtn = nullptr;
  };

  struct Services {
    StatsController& stats;
    ExperienceController& experienceController;
    FightController& fightController;
    Items& items;
    Monsters& monsters;
    MenuController& menuController;
    Localisation& localisation;
    Analytics& analytics;
    engine::Random& random;
    AchievementReporter& reporter;
  };

  // Past this level every task pays the same, whatever the level needs.
  static constexpr int32_t FlatRewardAbove = 1336;
  static constexpr int64_t FlatReward = 300000000;

  // Binds the complete and replace buttons; the fight button is bound by every refresh.
  TaskController(Services services, Elements elements);
  // Makes sure a task has been drawn, else just refreshes the page.
  void VerifyStats();
  void UpdateInformation();
  void CheckTask();
  void ResetTask();

  // The experience a handed-in task pays at `level`, where the level needs `nextLevelExperience`.
  static int64_t Reward(int32_t level, int64_t nextLevelExperience);

 private:
  void GenerateTask();
  void FightTaskMonster();
  void ShowPreview(int32_t itemLevel);
  // Every leaderboard and counter achievement from the numbers of the moment.
  void SyncGameServices();

  StatsController& stats_;
  ExperienceController& experienceController_;
  FightController& fightController_;
  Items& items_;
  Monsters& monsters_;
  MenuController& menuController_;
  Localisation& localisation_;
  Analytics& analytics_;
  engine::Random& random_;
  AchievementReporter& reporter_;  // the same batch the sign-in and the 60 s timer send
  Elements elements_;
};

}  // namespace vornak
