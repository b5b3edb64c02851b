/*
 * Tests exploring the ruins mostly by prediction: the scene's generator and a replica get the same
 * seed, the replica draws the numbers the exploration should draw, and the outcome must match
 * them. This works only if both draw in the same order: event, item, gold, then the catalogue
 * record and the number of upgrades when an item drops. The scene's generator is therefore seeded
 * after the set-up, right before the exploration. Other tests seed once and check ranges and
 * shares over many runs. The fixture's helpers bring the backpack, health and energy to a known
 * state before a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "activities/RuinsController.h"
#include "activities/TaskPageFixture.h"
#include "engine/widgets/Button.h"
#include "game/NumberFormat.h"

namespace vornak {
namespace {

using Item = Items::Item;

TEST(RuinsUpgradeTest, OneUpgradeStepRoundsThePriceToEvenAndRaisesTheStatsToTheCeiling) {
  struct Case {
    int64_t price, upgradedPrice;
    int32_t stat, upgradedStat;
  };
  // Prices round to the nearest integer, with halves going to the even one, while stats go up to
  // the next integer. In the last row 9504 grows to 10454.4 and so becomes 10455.
  const Case cases[] = {
      {15, 16, 0, 0},    // 16.5 goes to the even 16; nothing grows from 0
      {35, 38, 1, 2},    // 38.5 to 38; the ceiling of 1.1 is 2
      {5, 6, 10, 11},    // 5.5 to 6; 11.0000002 in single precision is exactly 11
      {10, 11, 11, 13},  // 12.1 up to 13
      {0, 0, 100, 110},  // 110.0000024 is the float 110: no step up
      {25, 28, 3, 4},    // 27.5 to the even 28
      {77500000, 85250000, 9504, 10455},
  };
  for (const Case& c : cases) {
    // Attack and defence start from the same number, so one expected value checks both; the level
    // of 7 must go up by exactly one.
    Item item{"id", "Relic", Items::ItemType::Ring, "relic", c.stat, c.stat, 7, c.price, 1};
    RuinsController::UpgradeDroppedItem(item);
    EXPECT_EQ(item.price, c.upgradedPrice) << c.price;
    EXPECT_EQ(item.attack, c.upgradedStat) << c.stat;
    EXPECT_EQ(item.deff, c.upgradedStat) << c.stat;
    EXPECT_EQ(item.level, 8);
  }

  // Zero stays zero through the most upgrades a drop can get, while one side still grows.
  Item item{"id", "Shield", Items::ItemType::Shield, "shield", 0, 1, 0, 100, 1};
  int32_t previousDeff = item.deff;
  for (int i = 0; i < 85; ++i) {
    RuinsController::UpgradeDroppedItem(item);
    EXPECT_EQ(item.attack, 0);
    // Rounding up adds at least 1 to a stat above zero, however small: 1 becomes 1.1 and then 2, 2
    // becomes 2.2 and then 3.
    EXPECT_GE(item.deff, previousDeff + 1);
    previousDeff = item.deff;
  }
  EXPECT_EQ(item.level, 85);
}

class RuinsControllerTest : public test::TaskPageFixture {
 protected:
  RuinsControllerTest()
      : ruins(RuinsController::Services{scene->menuController, scene->statsController, tasks, scene->items,
                                        scene->random, scene->analytics, scene->localisation},
              scene->menuController.PageOf(PageId::Quests)->Element(), exploreBtn) {}

  void ClearBackpack() {
    while (!items().GetInventory().empty()) items().RemoveItem(0);
  }
  // Ends only because each purchase takes up a slot, so buying item 0 must succeed every time.
  void FillBackpack() {
    while (items().EmptySlots() > 0) items().BuyItem(0);
  }
  // Makes exactly one exploration possible. The level is set first so that full health is read for
  // the new level, and the energy covers one visit, so call this again before the next.
  void Ready(int32_t level) {
    stats().SetLevel(level);
    stats().SetHp(stats().GetMaxHp());
    stats().SetEnergy(RuinsController::EnergyCost);
  }
  std::string Ghost(int64_t gold) { return scene->localisation.Format("RUINS_GHOST", {ChangeNumber(gold)}); }

  // Declared before ruins: members are built in the order of their declaration, and the controller
  // takes this button in its constructor.
  engine::Button exploreBtn{"Explore"};
  RuinsController ruins;
};

TEST_F(RuinsControllerTest, FirstVisitOfTheTasksPageReplacesTheDefaultTask) {
  scene->menuController.GoToMenu(PageId::Quests);
  EXPECT_EQ(stats().TasksInitiated(), 1);
  const int32_t count = stats().GetCurrentTaskMonstersCount();
  EXPECT_GE(count, 10);
  EXPECT_LE(count, 50);  // not the default 100
  EXPECT_NE(info.Text().find(stats().GetCurrentTaskMonster()), std::string::npos) << info.Text();

  // Later visits keep the task and only refresh it.
  const std::string monster = stats().GetCurrentTaskMonster();
  const std::string item = stats().GetCurrentTaskItem();
  // One kill makes the refresh visible: the page must then read ": 1/" and the count, while a
  // newly drawn task would show up in the comparisons below.
  stats().SetCurrentTaskKills(1);
  scene->Run(1.0);
  scene->menuController.GoToMenu(PageId::Start, true, true);
  scene->Run(1.0);
  scene->menuController.GoToMenu(PageId::Quests);
  EXPECT_EQ(stats().GetCurrentTaskMonstersCount(), count);
  EXPECT_EQ(stats().GetCurrentTaskMonster(), monster);
  EXPECT_EQ(stats().GetCurrentTaskItem(), item);
  EXPECT_NE(info.Text().find(": 1/" + std::to_string(count)), std::string::npos) << info.Text();
}

TEST_F(RuinsControllerTest, ExactlyEnoughEnergyExploresAndLeavesNone) {
  Ready(7);
  // Drops the scores sent during set-up, so that the list compared below holds only what this
  // exploration sends.
  services.scores.clear();
  const int32_t ruinsBefore = stats().GetRuinsDiscovered();
  // Goes through the button rather than calling EnterRuins, so its connection to the controller is
  // tested as well.
  exploreBtn.Click();
  EXPECT_EQ(stats().GetEnergy(), 0);
  EXPECT_EQ(stats().GetRuinsDiscovered(), ruinsBefore + 1);
  EXPECT_EQ(scene->gameManager.Bars().energy, 0);  // the bars were refreshed
  const std::vector<std::pair<std::string, int64_t>> leaderboard{
      {LeaderboardIds::kTotalRuinsDiscovered, ruinsBefore + 1}};
  EXPECT_EQ(services.scores, leaderboard);
  const std::vector<AnalyticsEvent> events = scene->recordedEvents.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "enter_ruins");
  EXPECT_EQ(events[0].params, (AnalyticsParams{{"player_lvl", int64_t{7}}}));
  EXPECT_FALSE(PopupText().empty());
}

TEST_F(RuinsControllerTest, RefusalsSpendAndDrawNothing) {
  struct Case {
    const char* what;
    int32_t energy;
    int64_t hp;
    const char* page;  // where the player ends up
    bool lowEnergyPopup;
  };
  // Each row breaks one condition only: the first has health but 149 energy where 150 is needed,
  // the other two have enough energy but no health.
  const Case cases[] = {
      {"one energy short", 149, 20, "start", true},
      {"no health", 500, 0, "shaman", false},
      {"below zero health", 150, -12, "shaman", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene->menuController.GoToMenu(PageId::Start, true, true);
    scene->Run(0.1);
    scene->menuController.HideInfoPopup();
    stats().SetEnergy(c.energy);
    stats().SetHp(c.hp);
    const int64_t gold = stats().GetGold();
    const int32_t ruinsBefore = stats().GetRuinsDiscovered();
    scene->random.Seed(5);
    // Seeded like the scene's generator and left alone during the call. If the refusal had drawn a
    // number, the two would be out of step and the draws compared at the end would differ.
    engine::Random replica(5);

    ruins.EnterRuins();

    EXPECT_EQ(scene->menuController.CurrentPageName(), c.page);
    EXPECT_EQ(scene->menuController.GetPopups().InfoPopup->ActiveSelf(), c.lowEnergyPopup);
    if (c.lowEnergyPopup) EXPECT_EQ(PopupText(), scene->localisation.Get("RUINS_LOWENERGY"));
    EXPECT_EQ(stats().GetEnergy(), c.energy);
    EXPECT_EQ(stats().GetHp(), c.hp);
    EXPECT_EQ(stats().GetGold(), gold);
    EXPECT_EQ(stats().GetRuinsDiscovered(), ruinsBefore);
    EXPECT_TRUE(scene->recordedEvents.TakeEvents().empty());
    EXPECT_EQ(scene->random.Range(0, 1000000), replica.Range(0, 1000000));  // no draw was made
  }
}

// Event roll, item roll, gold, in that order, decide the outcome; the texts are joined as they are.
TEST_F(RuinsControllerTest, TheThreeDrawsDecideTheOutcome) {
  const int32_t level = 3;
  int deaths = 0, goldOnly = 0, drops = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    ClearBackpack();
    Ready(level);
    const int64_t gold = stats().GetGold();
    scene->random.Seed(seed);
    engine::Random replica(seed);
    // The upper bound of Range is left out, so this is 0 to 9999, and the gold at level 3 is 3000
    // to 14999.
    const int32_t event = replica.Range(0, 10000);
    const int32_t itemRoll = replica.Range(0, 10000);
    const int32_t found = replica.Range(level * 1000, level * 5000);

    ruins.EnterRuins();

    // The values 0 to 999 are 1000 of 10000, so one exploration in ten ends in death, and the gold
    // drawn for it is not paid out.
    if (event <= 999) {
      ++deaths;
      EXPECT_EQ(stats().GetHp(), 0);  // even from full health
      EXPECT_EQ(stats().GetGold(), gold);
      EXPECT_EQ(PopupText(), scene->localisation.Get("RUINS_DEATH"));
      EXPECT_TRUE(items().GetInventory().empty());
      continue;
    }
    EXPECT_EQ(stats().GetHp(), stats().GetMaxHp());
    EXPECT_EQ(stats().GetGold(), gold + found);
    // The values 0 to 7499 make three in four of the survivors find an item on top of the gold.
    if (itemRoll <= 7499) {
      ++drops;
      ASSERT_EQ(items().GetInventory().size(), 1u);
      const Item& drop = *items().GetInventory().front();
      EXPECT_EQ(PopupText(), Ghost(found) + scene->localisation.Format("RUINS_DROP", {drop.name, int64_t{drop.level}}));
    } else {
      ++goldOnly;
      EXPECT_TRUE(items().GetInventory().empty());
      EXPECT_EQ(PopupText(), Ghost(found));
    }
  }
  // Every branch was met.
  EXPECT_GT(deaths, 0);
  EXPECT_GT(goldOnly, 0);
  EXPECT_GT(drops, 0);
}

TEST_F(RuinsControllerTest, GoldScalesWithTheLevel) {
  struct Case {
    int32_t level;
    int64_t lowest, highest;  // both included
  };
  // The bounds are 1000 times the level and one less than 5000 times the level, as the upper end
  // is not drawn: level 2 gives 2000 to 9999.
  const Case cases[] = {{1, 1000, 4999}, {2, 2000, 9999}, {4000, 4000000, 19999999}};
  FillBackpack();  // keeps the item draws out of the way
  scene->random.Seed(2024);
  for (const Case& c : cases) {
    // Each starts at the opposite end of the range, so the first gold found replaces them both.
    int64_t lowestSeen = c.highest, highestSeen = c.lowest;
    int ghosts = 0;
    // Deaths do not count towards the 400, so more attempts are allowed; the limit stops the loop
    // if survivors become too rare, and the assertion after it then fails.
    for (int attempt = 0; ghosts < 400 && attempt < 2000; ++attempt) {
      Ready(c.level);
      const int64_t before = stats().GetGold();
      ruins.EnterRuins();
      const int64_t found = stats().GetGold() - before;
      if (stats().GetHp() == 0) {
        EXPECT_EQ(found, 0);
        continue;
      }
      ++ghosts;
      EXPECT_GE(found, c.lowest) << c.level;
      EXPECT_LE(found, c.highest) << c.level;
      lowestSeen = std::min(lowestSeen, found);
      highestSeen = std::max(highestSeen, found);
    }
    ASSERT_EQ(ghosts, 400) << c.level;
    // A twentieth of the range: at level 1 it is 3999 / 20 = 199, so the lowest find must be at
    // most 1199 and the highest at least 4800. With 400 finds, missing either end by chance is
    // very unlikely.
    const int64_t slack = (c.highest - c.lowest) / 20;
    EXPECT_LE(lowestSeen, c.lowest + slack) << c.level;
    EXPECT_GE(highestSeen, c.highest - slack) << c.level;
  }
}

TEST_F(RuinsControllerTest, FullBackpackKeepsTheGoldAndLosesTheItem) {
  FillBackpack();
  // The ids are kept in order, so the comparison at the end also notices an item that was swapped
  // or moved.
  const std::vector<std::string> before = [&] {
    std::vector<std::string> names;
    for (const auto& item : items().GetInventory()) names.push_back(item->id);
    return names;
  }();
  int notes = 0;
  for (uint64_t seed = 1; notes < 5; ++seed) {
    engine::Random replica(seed);
    const int32_t event = replica.Range(0, 10000);
    const int32_t itemRoll = replica.Range(0, 10000);
    const int32_t found = replica.Range(1000, 5000);
    // Keeps only the seeds that lead to an item, as only those reach the full-backpack note; the
    // loop goes on until five of them have been tried.
    if (event <= 999 || itemRoll > 7499) continue;
    ++notes;
    Ready(1);
    const int64_t gold = stats().GetGold();
    const int32_t ruinsBefore = stats().GetRuinsDiscovered();
    scene->random.Seed(seed);
    ruins.EnterRuins();
    EXPECT_EQ(stats().GetGold(), gold + found);
    EXPECT_EQ(PopupText(), Ghost(found) + scene->localisation.Get("RUINS_FULLBP"));
    EXPECT_EQ(stats().GetEnergy(), 0);
    EXPECT_EQ(stats().GetRuinsDiscovered(), ruinsBefore + 1);
  }
  std::vector<std::string> after;
  for (const auto& item : items().GetInventory()) after.push_back(item->id);
  EXPECT_EQ(after, before);
}

// A drop is a copy of a catalogue record for the level, upgraded 15 to 85 times; the catalogue
// keeps its record unchanged.
TEST_F(RuinsControllerTest, DropsArriveUpgradedFromTheirCatalogueRecord) {
  const int32_t level = 60;
  bool zeroAttackSeen = false;
  int drops = 0;
  scene->random.Seed(77);
  for (int attempt = 0; drops < 150 && attempt < 1000; ++attempt) {
    ClearBackpack();
    Ready(level);
    ruins.EnterRuins();
    // An empty backpack means a death or gold without an item; neither counts as a drop.
    if (items().GetInventory().empty()) continue;
    ++drops;
    const Item& drop = *items().GetInventory().front();
    const auto record = items().GetItemByName(drop.name);
    ASSERT_TRUE(record);
    EXPECT_LE(record->min_lvl, level + 10);
    // Each upgrade raises the level by one, so the difference in levels tells how many were
    // applied, and the loop below repeats them on a copy of the record.
    const int32_t upgrades = drop.level - record->level;
    ASSERT_GE(upgrades, 15) << drop.name;
    ASSERT_LE(upgrades, 85) << drop.name;
    Item expected = *record;
    for (int32_t i = 0; i < upgrades; ++i) RuinsController::UpgradeDroppedItem(expected);
    EXPECT_EQ(drop, expected) << drop.name;
    if (record->attack == 0) {
      zeroAttackSeen = true;
      EXPECT_EQ(drop.attack, 0) << drop.name;
    } else {
      // A stat above zero gains at least one point with each upgrade, so the attack must grow by
      // at least their number.
      EXPECT_GE(drop.attack, record->attack + upgrades) << drop.name;
    }
    EXPECT_EQ(record->level, 0) << drop.name;  // the catalogue is untouched
  }
  ASSERT_EQ(drops, 150);
  // Without a record of zero attack among the drops, the check that zero stays zero would have
  // tested nothing.
  EXPECT_TRUE(zeroAttackSeen);
}

// At the top level every catalogue item qualifies, so the item takes exactly one draw and the
// number of upgrades is the next one.
TEST_F(RuinsControllerTest, UpgradesAreDrawnAfterTheItemFromFifteenToEightyFive) {
  const int32_t level = 4000;
  const auto& catalogue = items().GetItemArray();
  const auto size = static_cast<int32_t>(catalogue.size());
  // Both start outside 15 to 85, so the first drop sets them.
  int32_t fewest = 100, most = 0;
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    engine::Random replica(seed);
    // A failed event roll skips the item roll, which does no harm, as that seed is given up and
    // the next one gets a new replica.
    if (replica.Range(0, 10000) <= 999 || replica.Range(0, 10000) > 7499) continue;
    // The gold is not checked here, but it has to be drawn, or the record and the upgrades would
    // be read one draw too early.
    replica.Range(level * 1000, level * 5000);
    const auto& record = *catalogue[static_cast<size_t>(replica.Range(0, size))];
    const int32_t upgrades = replica.Range(15, 86);
    ClearBackpack();
    Ready(level);
    scene->random.Seed(seed);
    ruins.EnterRuins();
    ASSERT_EQ(items().GetInventory().size(), 1u) << seed;
    EXPECT_EQ(items().GetInventory().front()->name, record.name) << seed;
    EXPECT_EQ(items().GetInventory().front()->level, record.level + upgrades) << seed;
    fewest = std::min(fewest, upgrades);
    most = std::max(most, upgrades);
  }
  // Over a thousand drops both ends of the range came up, so they are the ones drawn from.
  EXPECT_EQ(fewest, 15);
  EXPECT_EQ(most, 85);
}

TEST_F(RuinsControllerTest, DropOfTheWantedItemShowsOnTheTaskAtOnce) {
  // A first exploration with the seed tells which item it drops; the second, with the task asking
  // for that item, must show it as brought without any other refresh.
  uint64_t seed = 1;
  for (;; ++seed) {
    engine::Random replica(seed);
    if (replica.Range(0, 10000) > 999 && replica.Range(0, 10000) <= 7499) break;
  }
  Ready(1);
  scene->random.Seed(seed);
  ruins.EnterRuins();
  ASSERT_EQ(items().GetInventory().size(), 1u);
  // A copy, not a reference, because the backpack is emptied on the next line and the name and
  // level are needed afterwards.
  const Item drop = *items().GetInventory().front();
  ClearBackpack();

  stats().SetTasksInitiated();
  stats().SetCurrentTaskItem(drop.name);
  stats().SetCurrentTaskItemLevel(drop.level);
  tasks.UpdateInformation();
  EXPECT_NE(info.Text().find(": 0/1"), std::string::npos) << info.Text();
  // The first exploration used up the energy, so the state is restored before the same seed
  // replays the same drop.
  Ready(1);
  scene->random.Seed(seed);
  ruins.EnterRuins();
  EXPECT_NE(info.Text().find(": 1/1"), std::string::npos) << info.Text();
}

TEST_F(RuinsControllerTest, OutcomeSharesOverManyExplorations) {
  FillBackpack();  // every item event then ends in the full-backpack note, so nothing is written
  const std::string note = scene->localisation.Get("RUINS_FULLBP");
  scene->random.Seed(31337);
  const int runs = 8000;
  int deaths = 0, goldOnly = 0, goldAndItem = 0;
  for (int i = 0; i < runs; ++i) {
    Ready(1);
    ruins.EnterRuins();
    // The outcome is read from the state and the text: no health is a death, and a text that ends
    // in the note is a lost item. The note must be shorter than the text, which also keeps the
    // subtraction of the sizes from wrapping around.
    const std::string text = PopupText();
    if (stats().GetHp() == 0) {
      ++deaths;
    } else if (text.size() > note.size() && text.compare(text.size() - note.size(), note.size(), note) == 0) {
      ++goldAndItem;
    } else {
      ++goldOnly;
    }
  }
  // About five standard deviations of each share.
  EXPECT_NEAR(deaths / double(runs), 0.10, 0.017);
  // Nine in ten survive, and a quarter of those get gold only: 0.9 * 0.25 = 0.225. The other three
  // quarters give 0.675. One standard deviation here is the root of 0.225 * 0.775 / 8000, about
  // 0.0047.
  EXPECT_NEAR(goldOnly / double(runs), 0.225, 0.024);
  EXPECT_NEAR(goldAndItem / double(runs), 0.675, 0.027);
}

}  // namespace
}  // namespace vornak
