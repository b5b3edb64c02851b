/*
 * Takes the player through one task after another: draw it, show it, check it, pay for it and draw
 * the next. The task itself lives in StatsController, where GenerateTask writes it and the other
 * methods read it back, so this class keeps no copy that could go stale. VerifyStats draws the
 * first task or shows the existing one; after that the complete and reset buttons lead back to
 * GenerateTask, which ends by refreshing the page.
 */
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
#include "progression/ExperienceController.h"
#include "services/AchievementReporter.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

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
      reporter_(services.reporter),
      elements_(elements) {
  // Pointers to different widget types share one table as `const void*`, each with its field name,
  // so the exception can say which control is missing. The check runs before the first listener is
  // attached.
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

// Both branches end in UpdateInformation, directly or through GenerateTask, so the page is filled
// either way.
void TaskController::VerifyStats() {
  if (stats_.TasksInitiated() == 0) {
    stats_.SetTasksInitiated();
    GenerateTask();
  } else {
    UpdateInformation();
  }
}

// The level picks the band: 150 still draws from the first, 151 to 999 from the second, 1000 and
// up from the third. Kills are not touched here, so callers that replace a task reset them first.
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
  UpdateInformation();
}

void TaskController::UpdateInformation() {
  const int32_t completed = stats_.GetTasksCompleted();
  const std::string monster = stats_.GetCurrentTaskMonster();
  const std::string item = stats_.GetCurrentTaskItem();
  const int32_t itemLevel = stats_.GetCurrentTaskItemLevel();
  // Shown as 0 or 1 out of the one item wanted.
  const int64_t haveItem = items_.CheckHaveItem(item, itemLevel) ? 1 : 0;
  // The task number is one more than the tasks completed: after 4 completed tasks the page shows
  // 5. Widening before the addition keeps it from overflowing 32 bits.
  elements_.taskInfo->SetText(localisation_.Format(
      "TASK_INFO",
      {FormatGrouped(int64_t{completed} + 1), int64_t{stats_.GetCurrentTaskKills()},
       int64_t{stats_.GetCurrentTaskMonstersCount()}, monster, haveItem, int64_t{1}, item, int64_t{itemLevel}}));
  // This method runs again at each refresh, so the old listener has to go first; otherwise one tap
  // would start as many battles as there had been refreshes.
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

// With 1000000 experience needed, level 999 pays a fifth, 200000, and level 1000 a tenth, 100000.
// Level 1336 still pays by share; the flat amount starts at 1337.
int64_t TaskController::Reward(int32_t level, int64_t nextLevelExperience) {
  if (level > FlatRewardAbove) return FlatReward;
  const int64_t share = level < 1000 ? nextLevelExperience / 5 : nextLevelExperience / 10;
  // Single precision keeps about seven digits: a large need pays a slightly rounded amount.
  return engine::RoundToLong(static_cast<float>(share));
}

void TaskController::CheckTask() {
  const std::string item = stats_.GetCurrentTaskItem();
  const int32_t itemLevel = stats_.GetCurrentTaskItemLevel();
  const int32_t kills = stats_.GetCurrentTaskKills();
  // Surplus kills are fine, but both conditions must hold. The page is refreshed before the
  // refusal, so the player sees the current counts.
  if (kills < stats_.GetCurrentTaskMonstersCount() || !items_.CheckHaveItem(item, itemLevel)) {
    UpdateInformation();
    menuController_.ShowInfoPopup(localisation_.Get("TASK_NOT_END"));
    return;
  }
  const int32_t completedBefore = stats_.GetTasksCompleted();
  // Worked out before the experience is given, so the level held at hand-in sets the pay. The
  // level in the event below is read after the payment.
  const int64_t reward = Reward(stats_.GetLevel(), experienceController_.GetNextLevelExperience());
  experienceController_.GiveExperiencePoints(reward);
  items_.DeleteItemWithName(item, itemLevel);
  menuController_.ShowInfoPopup(localisation_.Format("TASK_END", {FormatGrouped(reward)}));
  // Has to be logged before GenerateTask, which overwrites the task monster. The id is the number
  // the page showed for this task.
  analytics_.LogEvent("completed_task", {{"player_lvl", int64_t{stats_.GetLevel()}},
                                         {"task_id", int64_t{completedBefore} + 1},
                                         {"task_monster", stats_.GetCurrentTaskMonster()},
                                         {"task_kills", int64_t{kills}},
                                         {"task_item", item},
                                         {"task_item_level", int64_t{itemLevel}},
                                         {"win_exp", reward}});
  // The completed count goes up and the kills are reset before the new task is drawn, because
  // GenerateTask refreshes the page from both.
  stats_.AddTaskCompleted();
  stats_.ResetTaskKills();
  GenerateTask();
  SyncGameServices();
}

// Replaces the task without paying or counting it. Kills go first so that the refreshed text does
// not credit old kills to the new task.
void TaskController::ResetTask() {
  stats_.ResetTaskKills();
  GenerateTask();
}

void TaskController::SyncGameServices() { reporter_.SyncGameServices(); }

}  // namespace vornak
