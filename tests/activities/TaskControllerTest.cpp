/*
 * Follows a task through its life: it asks for kills of one monster and one item at an exact
 * upgrade level, pays experience when handed in, and is then replaced by a new draw. Most tests
 * write the task and the backpack directly, click the fixture's buttons or call the controller,
 * and read the outcome from stats, labels, popup text, analytics events and recorded service
 * reports. Random draws are predicted by a second generator with the same seed. The last test
 * leaves the fixture aside and measures the real page in the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "activities/TaskController.h"
#include "activities/TaskPageFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/NumberFormat.h"
#include "items/ItemCatalogue.h"
#include "services/GameServiceIds.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

// The share is a fifth of the need up to level 999, a tenth up to 1336 and a flat sum from 1337.
// The result passes through single precision: between 2^26 and 2^27 a float holds only multiples
// of 8, so 617283945 / 5 = 123456789 comes out as 123456792. An exact integer calculation would
// fail these rows.
TEST(TaskRewardTest, ShareOfTheLevelNeedByLevelBand) {
  struct Case {
    int32_t level;
    int64_t need;
    int64_t reward;
  };
  const Case cases[] = {
      {1, 200, 40},
      {999, 1000, 200},             // the last level paid a fifth
      {999, 1004, 200},             // the division truncates
      {999, 617283945, 123456792},  // 123456789 does not fit single precision
      {1000, 1000, 100},            // from here a tenth
      {1336, 1009, 100},
      {1336, 1234567890, 123456792},  // the same single-precision step
      {1337, 1000, 300000000},        // flat, whatever the need
      {1337, 50000000000, 300000000},
      {4000, 0, 300000000},  // the top level needs nothing and still pays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TaskController::Reward(c.level, c.need), c.reward) << "level " << c.level << ", need " << c.need;
  }
}

// SetTask writes into the stats without touching the page, so a test that reads labels has to call
// UpdateInformation or click a button first.
class TaskControllerTest : public test::TaskPageFixture {
 protected:
  using Item = Items::Item;

  // A copy of a catalogue record at an upgrade level, as the player would carry it.
  std::shared_ptr<Item> Carried(const std::string& name, int32_t level) {
    auto record = items().GetItemByName(name);
    EXPECT_TRUE(record) << name;
    // Copying leaves the catalogue record at its own level and gives every call a separate object,
    // so swords of the same name can be carried at different levels.
    auto item = std::make_shared<Item>(*record);
    item->level = level;
    return item;
  }
  void SetTask(const std::string& monster, int32_t count, int32_t kills, const std::string& item, int32_t level) {
    // Marks the first task as drawn already. VerifyStats draws a task over the current one while
    // this mark is missing.
    stats().SetTasksInitiated();
    stats().SetCurrentTaskMonster(monster);
    stats().SetCurrentTaskMonstersCount(count);
    stats().SetCurrentTaskKills(kills);
    stats().SetCurrentTaskItem(item);
    stats().SetCurrentTaskItemLevel(level);
  }
  void SetCompletableTask() {
    // Meets both conditions exactly, 5 of 5 kills and the sword at +15. Completing uses up the
    // sword and draws a new task, so loops call this again before every CheckTask.
    SetTask("Rat", 5, 5, "Short sword", 15);
    items().AddItem(Carried("Short sword", 15));
  }
  // Looks at the backpack alone; a worn item is not counted.
  int CountInBackpack(const std::string& name, int32_t level) {
    return static_cast<int>(
        std::count_if(items().GetInventory().begin(), items().GetInventory().end(),
                      [&](const auto& item) { return item->name == name && item->level == level; }));
  }
};

// A new player holds a placeholder task until the first VerifyStats, which replaces it and sets
// the initiated mark. The drawn values are saved here so that the second check can prove they were
// kept.
TEST_F(TaskControllerTest, FirstCheckReplacesTheDefaultTaskOnce) {
  EXPECT_EQ(stats().TasksInitiated(), 0);
  EXPECT_EQ(stats().GetCurrentTaskMonster(), "Rat");
  EXPECT_EQ(stats().GetCurrentTaskMonstersCount(), 100);
  EXPECT_EQ(stats().GetCurrentTaskItem(), "Short sword");
  EXPECT_EQ(stats().GetCurrentTaskItemLevel(), 15);

  tasks.VerifyStats();
  EXPECT_EQ(stats().TasksInitiated(), 1);
  const int32_t count = stats().GetCurrentTaskMonstersCount();
  EXPECT_GE(count, 10);
  EXPECT_LE(count, 50);  // the default 100 is out of a level-1 task's reach
  const std::string monster = stats().GetCurrentTaskMonster();
  const std::string item = stats().GetCurrentTaskItem();
  const int32_t itemLevel = stats().GetCurrentTaskItemLevel();
  // Both names must resolve in their catalogues, otherwise the task could be neither fought for
  // nor handed in.
  EXPECT_NE(scene->monsters.GetMonsterByName(monster), nullptr) << monster;
  EXPECT_NE(items().GetItemByName(item), nullptr) << item;
  EXPECT_NE(info.Text().find(monster), std::string::npos) << info.Text();

  // Once drawn, the task stays: later checks only refresh the page.
  stats().SetCurrentTaskKills(3);
  tasks.VerifyStats();
  EXPECT_EQ(stats().GetCurrentTaskMonstersCount(), count);
  EXPECT_EQ(stats().GetCurrentTaskMonster(), monster);
  EXPECT_EQ(stats().GetCurrentTaskItem(), item);
  EXPECT_EQ(stats().GetCurrentTaskItemLevel(), itemLevel);
  EXPECT_EQ(stats().GetCurrentTaskKills(), 3);
}

// The count is drawn before the item level, each from its level band's range; then the item and
// the monster come from their catalogues' draws for the same level.
TEST_F(TaskControllerTest, GeneratedTasksDrawFromTheLevelBand) {
  struct Band {
    int32_t level;
    int32_t countLow, countHigh;  // both included
    int32_t itemLow, itemHigh;
  };
  const Band bands[] = {
      {1, 10, 50, 0, 30},     {150, 10, 50, 0, 30},     {151, 50, 500, 15, 99},
      {999, 50, 500, 15, 99}, {1000, 150, 999, 15, 99}, {4000, 150, 999, 15, 99},
  };
  for (const Band& band : bands) {
    stats().SetLevel(band.level);
    const Monsters::Window window = Monsters::RandomWindow(band.level);
    // The extremes start at the opposite ends of the range, so the first draw already moves them.
    int32_t lowestCount = band.countHigh, highestCount = band.countLow;
    int32_t lowestItem = band.itemHigh, highestItem = band.itemLow;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      // With equal seeds the replica repeats the controller's draws as long as ranges and order
      // agree. It follows just the first two; the item and the monster drawn after them are
      // checked against level limits instead.
      scene->random.Seed(seed);
      engine::Random replica(seed);
      // Range leaves out its upper bound, hence the + 1: level 1 calls Range(10, 51) and gets 10
      // to 50.
      const int32_t count = replica.Range(band.countLow, band.countHigh + 1);
      const int32_t itemLevel = replica.Range(band.itemLow, band.itemHigh + 1);
      tasks.ResetTask();
      ASSERT_EQ(stats().GetCurrentTaskMonstersCount(), count) << "level " << band.level << ", seed " << seed;
      ASSERT_EQ(stats().GetCurrentTaskItemLevel(), itemLevel) << "level " << band.level << ", seed " << seed;
      auto item = items().GetItemByName(stats().GetCurrentTaskItem());
      ASSERT_TRUE(item);
      // An item may be asked for up to ten levels before the player can use it.
      EXPECT_LE(item->min_lvl, band.level + 10);
      const Monsters::Monster* monster = scene->monsters.GetMonsterByName(stats().GetCurrentTaskMonster());
      ASSERT_NE(monster, nullptr);
      EXPECT_GE(monster->level, window.lowest);
      EXPECT_LE(monster->level, window.highest);
      lowestCount = std::min(lowestCount, count);
      highestCount = std::max(highestCount, count);
      lowestItem = std::min(lowestItem, itemLevel);
      highestItem = std::max(highestItem, itemLevel);
    }
    // The draws cover their band, so a neighbouring band's range would have shown.
    const int32_t countSlack = (band.countHigh - band.countLow) / 10;
    // A tenth of the width is allowed at each end. At level 1 that is 4 for the count and 3 for
    // the item level, so 300 seeds must reach a count of 14 or less and one of 46 or more. The
    // seeds are fixed, so the outcome repeats from run to run.
    const int32_t itemSlack = (band.itemHigh - band.itemLow) / 10;
    EXPECT_LE(lowestCount, band.countLow + countSlack) << band.level;
    EXPECT_GE(highestCount, band.countHigh - countSlack) << band.level;
    EXPECT_LE(lowestItem, band.itemLow + itemSlack) << band.level;
    EXPECT_GE(highestItem, band.itemHigh - itemSlack) << band.level;
  }
}

TEST_F(TaskControllerTest, PageShowsTheTaskItsItemAndTheCompletedCount) {
  SetTask("Rat", 10, 2, "Short sword", 0);
  // The title numbers the task in progress, one past the completed count: 1234 done makes it #1
  // 235. Thousands are separated by spaces.
  stats().SetTasksCompleted(1234);
  items().AddItem(Carried("Short sword", 0));
  tasks.UpdateInformation();
  EXPECT_EQ(info.Text(), "<b>Task #1 235</b>\nDefeat Rat: 2/10\nBring Short sword +0: 1/1");
  EXPECT_EQ(completed.Text(), "Completed tasks: 1 234");
  // The picture comes from the catalogue record, not from the carried copy.
  EXPECT_EQ(preview.Sprite(), ItemCatalogue::SpritePath(items().GetItemByName("Short sword")->sprite));
  EXPECT_TRUE(preview.ActiveSelf());
  EXPECT_EQ(previewLevel.Text(), "+0");

  // Without the item at exactly that level the task shows it as missing.
  stats().SetCurrentTaskItemLevel(1);
  // The title gains a digit before the counter does: 999999 completed is shown as 999 999 beside
  // task #1 000 000.
  stats().SetTasksCompleted(999999);
  tasks.UpdateInformation();
  EXPECT_EQ(info.Text(), "<b>Task #1 000 000</b>\nDefeat Rat: 2/10\nBring Short sword +1: 0/1");
  EXPECT_EQ(completed.Text(), "Completed tasks: 999 999");
  EXPECT_EQ(previewLevel.Text(), "+1");
}

TEST_F(TaskControllerTest, ItemMissingFromTheCatalogueShowsAnEmptyTileWithItsLevel) {
  SetTask("Rat", 10, 0, "Crown of a forgotten age", 42);
  tasks.UpdateInformation();
  // The picture is hidden and its sprite cleared, so nothing from an earlier task stays in the
  // tile. The level label does not depend on the catalogue and is still filled in.
  EXPECT_FALSE(preview.ActiveSelf());
  EXPECT_EQ(preview.Sprite(), "");
  EXPECT_EQ(previewLevel.Text(), "+42");
  EXPECT_NE(info.Text().find("Crown of a forgotten age +42"), std::string::npos) << info.Text();

  // A known item afterwards brings the picture back.
  stats().SetCurrentTaskItem("Short sword");
  // The refresh has to switch the image on again as well as set its sprite.
  tasks.UpdateInformation();
  EXPECT_TRUE(preview.ActiveSelf());
  EXPECT_FALSE(preview.Sprite().empty());

  // Handing in cannot succeed, but it refuses normally.
  stats().SetCurrentTaskItem("Crown of a forgotten age");
  // Now the kills are complete, which leaves the unknown item as the sole reason for the refusal.
  stats().SetCurrentTaskKills(10);
  completeBtn.Click();
  EXPECT_EQ(PopupText(), scene->localisation.Get("TASK_NOT_END"));
}

// Every case breaks one condition and meets the rest, so a check that went missing in the
// controller would let its case complete.
TEST_F(TaskControllerTest, OnlyTheExactItemInTheBackpackWithEnoughKillsCompletes) {
  struct Case {
    const char* what;
    int32_t kills;
    int32_t carriedLevel;
    bool equipped;
  };
  const Case cases[] = {
      {"one level below", 5, 14, false},
      {"one level above", 5, 16, false},
      {"worn, not carried", 5, 15, true},
      {"one kill short", 4, 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (!items().GetInventory().empty()) items().RemoveItem(0);
    while (!items().GetEquipped().empty()) items().RemoveEquippedItem(0);
    SetTask("Rat", 5, c.kills, "Short sword", 15);
    items().AddItem(Carried("Short sword", c.carriedLevel));
    // The backpack was emptied above, so the sword just added is at index 0. Equipping moves it
    // out of the backpack, where the hand-in looks for it.
    if (c.equipped) items().EquipItem(0);
    // Zeroed in each pass, so that any pay or count given by mistake shows up as a value other
    // than 0.
    stats().SetExp(0);
    stats().SetTasksCompleted(0);

    completeBtn.Click();
    EXPECT_EQ(PopupText(), scene->localisation.Get("TASK_NOT_END"));
    EXPECT_EQ(stats().GetExp(), 0);
    EXPECT_EQ(stats().GetTasksCompleted(), 0);
    EXPECT_EQ(stats().GetCurrentTaskKills(), c.kills);
    EXPECT_EQ(stats().GetCurrentTaskItem(), "Short sword");  // the task stays
    // One sword in the two lists together shows that the refusal took nothing, wherever the sword
    // was.
    EXPECT_EQ(items().GetInventory().size() + items().GetEquipped().size(), 1u);
    EXPECT_TRUE(scene->recordedEvents.TakeEvents().empty());
    // The refusal refreshes the page first.
    EXPECT_NE(info.Text().find(": " + std::to_string(c.kills) + "/5"), std::string::npos) << info.Text();
  }
}

TEST_F(TaskControllerTest, CompletingPaysTakesOneItemReportsAndDrawsTheNext) {
  stats().SetLevel(5);
  stats().SetExp(0);
  stats().SetTasksCompleted(6);
  SetTask("Rat", 5, 5, "Short sword", 15);
  items().AddItem(Carried("Short sword", 15));
  // The +14 sword lies between two matching ones, so taking the wrong level or both matches would
  // change the counts below.
  items().AddItem(Carried("Short sword", 14));
  items().AddItem(Carried("Short sword", 15));
  // Worked out before the click from the need of level 5, the level at which the reward is paid.
  const int64_t reward = TaskController::Reward(5, scene->experienceController.GetNextLevelExperience());
  ASSERT_GT(reward, 0);

  completeBtn.Click();

  EXPECT_EQ(stats().GetExp(), reward);
  // A fifth of the need on top of 0 experience cannot reach the next level, so the level stays 5
  // in the event and the scores below.
  EXPECT_EQ(stats().GetLevel(), 5);
  EXPECT_EQ(CountInBackpack("Short sword", 15), 1);  // one of the two is handed in
  EXPECT_EQ(CountInBackpack("Short sword", 14), 1);
  EXPECT_EQ(PopupText(), scene->localisation.Format("TASK_END", {FormatGrouped(reward)}));
  EXPECT_EQ(stats().GetTasksCompleted(), 7);
  EXPECT_EQ(stats().GetCurrentTaskKills(), 0);
  // A fresh task for level 5.
  EXPECT_GE(stats().GetCurrentTaskMonstersCount(), 10);
  EXPECT_LE(stats().GetCurrentTaskMonstersCount(), 50);
  EXPECT_NE(info.Text().find("Task #8"), std::string::npos) << info.Text();
  EXPECT_EQ(completed.Text(), "Completed tasks: 7");

  const std::vector<AnalyticsEvent> events = scene->recordedEvents.TakeEvents();
  // Searched by name, since the hand-in may record other events around this one.
  const auto event =
      std::find_if(events.begin(), events.end(), [](const AnalyticsEvent& e) { return e.name == "completed_task"; });
  ASSERT_NE(event, events.end());
  // The event describes the finished task, so its values have to be taken before the next draw
  // overwrites them and the kills return to 0. The task id is the completed count after the
  // increase, 6 + 1 = 7.
  const AnalyticsParams expected{{"player_lvl", int64_t{5}},
                                 {"task_id", int64_t{7}},
                                 {"task_monster", std::string("Rat")},
                                 {"task_kills", int64_t{5}},
                                 {"task_item", std::string("Short sword")},
                                 {"task_item_level", int64_t{15}},
                                 {"win_exp", reward}};
  EXPECT_EQ(event->params, expected);

  // The batch follows: every leaderboard from the new numbers, then the achievements.
  const std::vector<std::pair<std::string, int64_t>> batchScores(services.scores.end() - 5, services.scores.end());
  // Compared as a sequence, so the order of the reports matters as well as their values. Taking
  // the last five skips any score sent earlier in the hand-in.
  const std::vector<std::pair<std::string, int64_t>> expectedScores{
      {LeaderboardIds::kHighestLevel, 5},
      {LeaderboardIds::kTotalFights, stats().GetFights()},
      {LeaderboardIds::kTotalRuinsDiscovered, stats().GetRuinsDiscovered()},
      {LeaderboardIds::kTotalTasksCompleted, 7},
      {LeaderboardIds::kTotalExperience, scene->experienceController.GetTotalExperience()}};
  EXPECT_EQ(batchScores, expectedScores);
  // The -1.0 separates an achievement that was never reported from one reported at 0 percent.
  auto progressOf = [&](const char* id) {
    auto found = std::find_if(services.progress_.begin(), services.progress_.end(),
                              [&](const auto& report) { return report.first == id; });
    return found == services.progress_.end() ? -1.0 : found->second;
  };
  // Progress is a whole percentage held at 100: 7 of 5 tasks gives 100, 7 of 10 gives 70, 7 of
  // 3333 rounds to 0 and level 5 of 15 gives 33. The full set is not reported at all while it is
  // incomplete.
  EXPECT_EQ(progressOf(AchievementIds::kComplete5Tasks), 100.0);
  EXPECT_EQ(progressOf(AchievementIds::kComplete10Tasks), 70.0);
  EXPECT_EQ(progressOf(AchievementIds::kComplete3333Tasks), 0.0);
  EXPECT_EQ(progressOf(AchievementIds::kLevel5), 100.0);
  EXPECT_EQ(progressOf(AchievementIds::kLevel15), 33.0);
  EXPECT_EQ(progressOf(AchievementIds::kUpgrade1ItemTo100), 0.0);
  EXPECT_EQ(progressOf(AchievementIds::kGhastlySet100), -1.0);
}

TEST_F(TaskControllerTest, CompletionPaysByTheLevelBand) {
  struct Case {
    int32_t level;
    int64_t divisor;  // 0: the flat reward
  };
  // The levels sit on both sides of each change of band, plus the top level.
  const Case cases[] = {{999, 5}, {1000, 10}, {1336, 10}, {1337, 0}, {4000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    stats().SetLevel(c.level);
    // Starting from 0 lets the experience be read back as the amount paid, provided that no level
    // is gained, which is checked below.
    stats().SetExp(0);
    const int64_t need = scene->experienceController.GetNextLevelExperience();
    SetCompletableTask();
    tasks.CheckTask();
    EXPECT_EQ(stats().GetLevel(), c.level);
    const int64_t paid = stats().GetExp();
    if (c.divisor == 0) {
      EXPECT_EQ(paid, 300000000);
      EXPECT_NE(PopupText().find("300 000 000"), std::string::npos) << PopupText();
    } else {
      // Single precision may move the share by a few units, never more.
      const double share = static_cast<double>(need / c.divisor);
      // Rounding to single precision errs by at most about 6e-8 of the value, which the 1e-7 share
      // covers; the 0.5 keeps the tolerance from vanishing for small amounts.
      EXPECT_NEAR(static_cast<double>(paid), share, share * 1e-7 + 0.5);
      // The popup must name the amount actually added, rounding step included, not the exact
      // share.
      EXPECT_EQ(PopupText(), scene->localisation.Format("TASK_END", {FormatGrouped(paid)}));
    }
  }
}

TEST_F(TaskControllerTest, LevelGainedByTheRewardShowsInTheEventAndTheNextTask) {
  stats().SetLevel(1337);
  const int64_t need = scene->experienceController.GetNextLevelExperience();
  // One point short of the next level, so the reward is sure to cross it.
  stats().SetExp(need - 1);
  SetCompletableTask();
  tasks.CheckTask();
  EXPECT_EQ(stats().GetLevel(), 1338);
  // Gaining a level also fills the health to the new maximum.
  EXPECT_EQ(stats().GetHp(), stats().GetMaxHp());
  std::vector<AnalyticsEvent> events = scene->recordedEvents.TakeEvents();
  const auto event =
      std::find_if(events.begin(), events.end(), [](const AnalyticsEvent& e) { return e.name == "completed_task"; });
  ASSERT_NE(event, events.end());
  // The reward is applied before the event is recorded, so the event carries level 1338 and not
  // the level at which the task was handed in.
  EXPECT_EQ(event->params.front(), (std::pair<std::string, AnalyticsValue>{"player_lvl", int64_t{1338}}));
  EXPECT_GE(stats().GetCurrentTaskMonstersCount(), 150);  // drawn for the new level's band
}

TEST_F(TaskControllerTest, BatchProgressRoundsHalvesToEvenAndFullSetNeedsTheBackpack) {
  struct Case {
    int32_t ruins;
    double progress;  // toward 1000 ruins
  };
  // Toward 1000 ruins, 5 is 0.5 percent and rounds to 0, 15 is 1.5 and rounds to 2, 25 is 2.5 and
  // also rounds to 2, 35 is 3.5 and rounds to 4. Rounding halves up would give 1 and 3 for the
  // first and third.
  const Case cases[] = {{5, 0.0}, {15, 2.0}, {25, 2.0}, {35, 4.0}, {1000, 100.0}, {5000, 100.0}};
  auto progressOf = [&](const char* id) {
    // Reports pile up over the passes, so the search runs from the end to find the latest.
    auto found = std::find_if(services.progress_.rbegin(), services.progress_.rend(),
                              [&](const auto& report) { return report.first == id; });
    return found == services.progress_.rend() ? -1.0 : found->second;
  };
  for (const Case& c : cases) {
    stats().SetRuinsDiscovered(c.ruins);
    SetCompletableTask();
    tasks.CheckTask();
    EXPECT_EQ(progressOf(AchievementIds::kDiscover1000Ruins), c.progress) << c.ruins << " ruins";
    EXPECT_EQ(progressOf(AchievementIds::kDiscover1Ruin), 100.0) << c.ruins << " ruins";
  }

  // The whole set at +100: one piece worn is not enough, all nine carried is.
  services.progress_.clear();
  for (const ItemSlotInfo& slot : kItemSlots) items().AddItem(Carried(slot.fullSetPiece, 100));
  // EquipItem takes a backpack index, so the piece is found by name first and its position worked
  // out from the iterator.
  const auto worn = std::find_if(items().GetInventory().begin(), items().GetInventory().end(),
                                 [](const auto& item) { return item->name == kItemSlots[8].fullSetPiece; });
  items().EquipItem(static_cast<int32_t>(worn - items().GetInventory().begin()));
  SetCompletableTask();
  tasks.CheckTask();
  EXPECT_EQ(progressOf(AchievementIds::kGhastlySet100), -1.0);
  // Worn pieces count toward the upgrade achievements, unlike the full set: nine pieces are held
  // at 100 for a goal of five and give 90 for a goal of ten.
  EXPECT_EQ(progressOf(AchievementIds::kUpgrade5ItemsTo100), 100.0);  // nine at +100, one worn
  EXPECT_EQ(progressOf(AchievementIds::kUpgrade10ItemsTo100), 90.0);

  // Puts the piece back into the backpack, which completes the carried set.
  items().UnequipItem(0);
  SetCompletableTask();
  tasks.CheckTask();
  EXPECT_EQ(progressOf(AchievementIds::kGhastlySet100), 100.0);
}

TEST_F(TaskControllerTest, FightButtonFightsTheTaskMonsterAndKillsStopAtTheRequirement) {
  stats().SetLevel(50);
  stats().SetAttack(100000);  // every battle is won on the first strike
  stats().SetHp(stats().GetMaxHp());
  stats().SetEnergy(500);
  SetTask("Rat", 3, 0, "Short sword", 15);
  tasks.UpdateInformation();
  const int32_t fightsBefore = stats().GetFights();
  // Five wins against a requirement of three: every fight is counted and costs 4 energy, but the
  // kills stop at 3.
  for (int i = 0; i < 5; ++i) fightBtn.Click();
  ASSERT_NE(scene->fightController.CurrentMonster(), nullptr);
  EXPECT_EQ(scene->fightController.CurrentMonster()->name, "Rat");
  EXPECT_EQ(scene->menuController.CurrentPageName(), "fight");
  EXPECT_EQ(stats().GetFights(), fightsBefore + 5);
  EXPECT_EQ(stats().GetEnergy(), 500 - 5 * 4);
  EXPECT_EQ(stats().GetCurrentTaskKills(), 3);
  tasks.UpdateInformation();
  EXPECT_NE(info.Text().find("Rat: 3/3"), std::string::npos) << info.Text();

  // The monster is looked up at the tap: a task changed since the last refresh is the one fought.
  const std::string other = scene->monsters.GetMonster(1).name;
  // The page is deliberately not refreshed after this change.
  stats().SetCurrentTaskMonster(other);
  fightBtn.Click();
  EXPECT_EQ(scene->fightController.CurrentMonster()->name, other);
}

TEST_F(TaskControllerTest, FightButtonRefusesWithoutEnergyAndSendsTheWoundedToTheShaman) {
  SetTask("Rat", 3, 0, "Short sword", 15);
  tasks.UpdateInformation();
  const int32_t fightsBefore = stats().GetFights();

  // One below the price of 4, with full level-1 health, so the energy alone causes the refusal.
  stats().SetEnergy(3);
  stats().SetHp(20);
  fightBtn.Click();
  EXPECT_EQ(PopupText(), "You don't have enough energy!");
  EXPECT_EQ(stats().GetEnergy(), 3);
  EXPECT_EQ(scene->menuController.CurrentPageName(), "start");

  // Exactly enough energy now, so the lack of health decides. The visit to the shaman costs no
  // energy, counts no fight and leaves no current monster.
  stats().SetEnergy(4);
  stats().SetHp(0);
  fightBtn.Click();
  EXPECT_EQ(scene->menuController.CurrentPageName(), "shaman");
  EXPECT_EQ(stats().GetEnergy(), 4);
  EXPECT_EQ(stats().GetFights(), fightsBefore);
  EXPECT_EQ(scene->fightController.CurrentMonster(), nullptr);
}

TEST_F(TaskControllerTest, ReplacingDropsTheKillsAndDrawsAnotherTask) {
  SetTask("Rat", 100, 77, "Short sword", 15);
  // The click must draw the count and then the item level as its first two values, with the
  // level-1 ranges.
  scene->random.Seed(99);
  engine::Random replica(99);
  const int32_t count = replica.Range(10, 51);
  const int32_t itemLevel = replica.Range(0, 31);
  resetBtn.Click();
  EXPECT_EQ(stats().GetCurrentTaskKills(), 0);
  EXPECT_EQ(stats().GetCurrentTaskMonstersCount(), count);
  EXPECT_EQ(stats().GetCurrentTaskItemLevel(), itemLevel);
  EXPECT_EQ(stats().GetTasksCompleted(), 0);  // nothing is paid or counted
  EXPECT_NE(info.Text().find(": 0/" + std::to_string(count)), std::string::npos) << info.Text();
}

TEST(TasksPageLayoutTest, ControlsAreThereInsideTheContentAndBigEnoughToTouch) {
  test::TestScene scene;
  engine::Element& content = scene->root.Find("Pages/QuestsGUI/Content");
  const std::string page = "Pages/QuestsGUI/Content/Quests/";
  // A missing control is reported as a failure and the remaining ones are still looked up.
  EXPECT_NO_THROW(scene->root.Get<engine::Label>(page + "Task/Info"));
  EXPECT_NO_THROW(scene->root.Get<engine::Label>(page + "Task/Completed"));
  EXPECT_NO_THROW(scene->root.Get<engine::Image>(page + "Task/Preview/Item"));
  EXPECT_NO_THROW(scene->root.Get<engine::Label>(page + "Task/Preview/Level"));
  const char* buttons[] = {"Fight", "Complete", "NewTask", "Ruins/Explore"};
  for (const char* name : buttons) {
    auto& button = scene->root.Get<engine::Button>(page + name);
    EXPECT_GE(button.sizeDelta.y, 120.0f) << name;
  }
  // Every control lies inside the page's content area, which sits between the header and Back.
  const engine::Rect canvas = engine::kCanvas;
  // Canvas coordinates put nested controls such as Ruins/Explore in the same space as the content
  // area, so their edges can be compared directly.
  const engine::Rect area = content.CanvasRect(canvas);
  for (const char* name : {"Task", "Fight", "Complete", "NewTask", "Ruins", "Ruins/Explore", "Task/Preview"}) {
    const engine::Rect rect = scene->root.Find(page + name).CanvasRect(canvas);
    EXPECT_GE(rect.x, area.x) << name;
    EXPECT_GE(rect.y, area.y) << name;
    EXPECT_LE(rect.x + rect.width, area.x + area.width) << name;
    EXPECT_LE(rect.y + rect.height, area.y + area.height) << name;
  }
}

}  // namespace
}  // namespace vornak
