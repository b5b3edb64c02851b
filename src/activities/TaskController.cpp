#include "activities/TaskController.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "combat/FightController.h"
#include "combat/Monsters.h"
#include "engine/Random.h"
#include "engine/Rounding.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/NumberFormat.h"
#include "items/ItemCatalogue.h"
#include "items/Items.h"
#include "online/GPGSIds.h"
#include "online/GameServicesClient.h"
#include "progression/ExperienceController.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

namespace {

struct Achievement {
  const char* id;
  int32_t threshold;
};

constexpr Achievement kFightAchievements[] = {{GPGSIds::achievement_fight_5_times, 5},
                                              {GPGSIds::achievement_fight_50_times, 50},
                                              {GPGSIds::achievement_fight_500_times, 500},
                                              {GPGSIds::achievement_fight_5000_times, 5000},
                                              {GPGSIds::achievement_fight_50000_times, 50000},
                                              {GPGSIds::achievement_fight_500000_times, 500000},
                                              {GPGSIds::achievement_fight_1000000_times, 1000000}};
constexpr Achievement kRuinAchievements[] = {
    {GPGSIds::achievement_discover_1_ruin, 1},       {GPGSIds::achievement_discover_5_ruins, 5},
    {GPGSIds::achievement_discover_15_ruins, 15},    {GPGSIds::achievement_discover_30_ruins, 30},
    {GPGSIds::achievement_discover_50_ruins, 50},    {GPGSIds::achievement_discover_100_ruins, 100},
    {GPGSIds::achievement_discover_250_ruins, 250},  {GPGSIds::achievement_discover_500_ruins, 500},
    {GPGSIds::achievement_discover_1000_ruins, 1000}};
constexpr Achievement kTaskAchievements[] = {
    {GPGSIds::achievement_complete_1_task, 1},       {GPGSIds::achievement_complete_2_tasks, 2},
    {GPGSIds::achievement_complete_3_tasks, 3},      {GPGSIds::achievement_complete_5_tasks, 5},
    {GPGSIds::achievement_complete_10_tasks, 10},    {GPGSIds::achievement_complete_25_tasks, 25},
    {GPGSIds::achievement_complete_50_tasks, 50},    {GPGSIds::achievement_complete_100_tasks, 100},
    {GPGSIds::achievement_complete_500_tasks, 500},  {GPGSIds::achievement_complete_1000_tasks, 1000},
    {GPGSIds::achievement_complete_3333_tasks, 3333}};
constexpr Achievement kLevelAchievements[] = {
    {GPGSIds::achievement_level_2, 2},       {GPGSIds::achievement_level_5, 5},
    {GPGSIds::achievement_level_15, 15},     {GPGSIds::achievement_level_50, 50},
    {GPGSIds::achievement_level_100, 100},   {GPGSIds::achievement_level_250, 250},
    {GPGSIds::achievement_level_500, 500},   {GPGSIds::achievement_level_1000, 1000},
    {GPGSIds::achievement_level_1500, 1500}, {GPGSIds::achievement_level_2000, 2000},
    {GPGSIds::achievement_level_2500, 2500}, {GPGSIds::achievement_level_3000, 3000}};
constexpr Achievement kUpgradeAchievements[] = {
    {GPGSIds::achievement_upgrade_1_item_to_100, 1},    {GPGSIds::achievement_upgrade_2_items_to_100, 2},
    {GPGSIds::achievement_upgrade_3_items_to_100, 3},   {GPGSIds::achievement_upgrade_5_items_to_100, 5},
    {GPGSIds::achievement_upgrade_10_items_to_100, 10}, {GPGSIds::achievement_upgrade_25_items_to_100, 25},
    {GPGSIds::achievement_upgrade_50_items_to_100, 50}};

template <size_t N>
void ReportFamily(GameServicesClient& client, const Achievement (&family)[N], int32_t value) {
  for (const Achievement& achievement : family) {
    // Divided first, then scaled, in double: the service is told whole percentages.
    const double progress = static_cast<double>(value) / static_cast<double>(achievement.threshold) * 100.0;
    client.ReportProgress(achievement.id, progress > 100.0 ? 100.0 : engine::RoundHalfEven(progress));
  }
}

}  // namespace

TaskController::TaskController(Services services, Elements elements)
    : stats_(services.stats),
      experienceController_(services.experienceController),
      fightController_(services.fightController),
      items_(services.items),
      monsters_(services.monsters),
      menuController_(services.menuController),
      localisation_(services.localisation),
      analytics_(services.analytics),
      random_(services.random),
      gameServices_(&services.gameServices),
      elements_(elements) {
  const std::pair<const void*, const char*> needed[] = {{elements_.taskInfo, "taskInfo"},
                                                        {elements_.taskInfoBtn, "taskInfoBtn"},
                                                        {elements_.completedTasks, "completedTasks"},
                                                        {elements_.previewItem, "previewItem"},
                                                        {elements_.previewLevel, "previewLevel"},
                                                        {elements_.completeBtn, "completeBtn"},
                                                        {elements_.resetBtn, "resetBtn"}};
  for (const auto& [element, name] : needed) {
    if (!element) throw std::invalid_argument(std::string("TaskController: the tasks page has no ") + name);
  }
  elements_.completeBtn->AddListener([this] { CheckTask(); });
  elements_.resetBtn->AddListener([this] { ResetTask(); });
}

void TaskController::VerifyStats() {
  if (stats_.TasksInitiaded() == 0) {
    stats_.SetTasksInitiaded();
    GenerateTask();
  } else {
    UpdateInformations();
  }
}

void TaskController::GenerateTask() {
  const int32_t level = stats_.GetLevel();
  int32_t count = 0;
  int32_t itemLevel = 0;
  if (level <= 150) {
    count = random_.Range(10, 51);
    itemLevel = random_.Range(0, 31);
  } else if (level <= 999) {
    count = random_.Range(50, 501);
    itemLevel = random_.Range(15, 100);
  } else {
    count = random_.Range(150, 1000);
    itemLevel = random_.Range(15, 100);
  }
  stats_.SetCurrentTaskMonstersCount(count);
  stats_.SetCurrentTaskItemLevel(itemLevel);
  stats_.SetCurrentTaskItem(items_.GetRandomItem(level)->name);
  stats_.SetCurrentTaskMonster(monsters_.GetRandomMonster(level).name);
  UpdateInformations();
}

void TaskController::UpdateInformations() {
  const int32_t completed = stats_.GetTasksCompleted();
  const std::string monster = stats_.GetCurrentTaskMonster();
  const std::string item = stats_.GetCurrentTaskItem();
  const int32_t itemLevel = stats_.GetCurrentTaskItemLevel();
  const int64_t haveItem = items_.CheckHaveItem(item, itemLevel) ? 1 : 0;
  elements_.taskInfo->SetText(localisation_.Format(
      "TASK_INFO",
      {FormatGrouped(int64_t{completed} + 1), int64_t{stats_.GetCurrentTaskKills()},
       int64_t{stats_.GetCurrentTaskMonstersCount()}, monster, haveItem, int64_t{1}, item, int64_t{itemLevel}}));
  elements_.taskInfoBtn->RemoveAllListeners();
  elements_.taskInfoBtn->AddListener([this] { FightTaskMonster(); });
  ShowPreview(itemLevel);
  elements_.completedTasks->SetText(localisation_.Get("COMPLETED_TASKS") + ": " + FormatGrouped(completed));
}

void TaskController::ShowPreview(int32_t itemLevel) {
  // A restored save can name an item this catalogue does not have: the tile stays empty then.
  const auto wanted = items_.GetItemByName(stats_.GetCurrentTaskItem());
  elements_.previewItem->SetSprite(wanted ? ItemCatalogue::SpritePath(wanted->sprite) : std::string());
  elements_.previewItem->SetActive(wanted != nullptr);
  elements_.previewLevel->SetText("+" + std::to_string(itemLevel));
}

void TaskController::FightTaskMonster() {
  // The name is read at the tap, so a task replaced since the last refresh is the one fought.
  fightController_.StartBattle(monsters_.GetMonsterIdByName(stats_.GetCurrentTaskMonster()));
}

int64_t TaskController::Reward(int32_t level, int64_t nextLevelExperience) {
  if (level > FlatRewardAbove) return FlatReward;
  const int64_t share = level < 1000 ? nextLevelExperience / 5 : nextLevelExperience / 10;
  // Single precision keeps about seven digits: a large need pays a slightly rounded amount.
  const float single = static_cast<float>(share);
  return static_cast<int64_t>(engine::RoundHalfEven(static_cast<double>(single)));
}

void TaskController::CheckTask() {
  const std::string item = stats_.GetCurrentTaskItem();
  const int32_t itemLevel = stats_.GetCurrentTaskItemLevel();
  const int32_t kills = stats_.GetCurrentTaskKills();
  if (kills < stats_.GetCurrentTaskMonstersCount() || !items_.CheckHaveItem(item, itemLevel)) {
    UpdateInformations();
    menuController_.ShowInfoPopup(localisation_.Get("TASK_NOT_END"));
    return;
  }
  const int32_t completedBefore = stats_.GetTasksCompleted();
  const int64_t reward = Reward(stats_.GetLevel(), experienceController_.GetNextLevelExperience());
  experienceController_.GiveExperiencePoints(reward);
  items_.DeleteItemWithName(item, itemLevel);
  menuController_.ShowInfoPopup(localisation_.Format("TASK_END", {FormatGrouped(reward)}));
  analytics_.LogEvent("completed_task", {{"player_lvl", int64_t{stats_.GetLevel()}},
                                         {"task_id", int64_t{completedBefore} + 1},
                                         {"task_monster", stats_.GetCurrentTaskMonster()},
                                         {"task_kills", int64_t{kills}},
                                         {"task_item", item},
                                         {"task_item_level", int64_t{itemLevel}},
                                         {"win_exp", reward}});
  stats_.AddTaskCompleted();
  stats_.ResetTaskKills();
  GenerateTask();
  SyncGameServices();
}

void TaskController::ResetTask() {
  stats_.ResetTaskKills();
  GenerateTask();
}

void TaskController::SyncGameServices() {
  GameServicesClient& client = *gameServices_;
  const int32_t fights = stats_.GetFights();
  const int32_t ruins = stats_.GetRuinsDiscovered();
  const int32_t tasks = stats_.GetTasksCompleted();
  const int32_t level = stats_.GetLevel();
  client.ReportScore(GPGSIds::leaderboard_highest_level, level);
  client.ReportScore(GPGSIds::leaderboard_total_fights, fights);
  client.ReportScore(GPGSIds::leaderboard_total_ruins_discovered, ruins);
  client.ReportScore(GPGSIds::leaderboard_total_tasks_completed, tasks);
  client.ReportScore(GPGSIds::leaderboard_total_experience, experienceController_.GetTotalExperience());
  ReportFamily(client, kFightAchievements, fights);
  ReportFamily(client, kRuinAchievements, ruins);
  ReportFamily(client, kTaskAchievements, tasks);
  ReportFamily(client, kLevelAchievements, level);
  ReportFamily(client, kUpgradeAchievements, items_.CountMaxUpgraded());
  // Only the backpack counts: a worn set piece does not complete the set.
  for (const char* piece : ItemCatalogue::GhastlySet) {
    if (!items_.CheckHaveItem(piece, Items::maxUpgrade)) return;
  }
  client.ReportProgress(GPGSIds::achievement_ghastly_set_100, 100.0);
}

}  // namespace vornak
