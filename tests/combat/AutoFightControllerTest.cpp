/*
 * Runs auto-fight inside a whole test scene and judges it by its traces: the fight counter, the
 * recorded events, the current page and the auto button. StartFight and StopFight switch it, and
 * battles come as Run passes scene time, so the tests read a count, let seconds go by and compare.
 */
#include <gtest/gtest.h>

#include "combat/AutoFightController.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

class AutoFightControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stats().AcceptTOS(true);
    // A battle costs 4 energy, so 500 pays for 125, far more than a test here fights.
    stats().SetEnergy(500);
    scene->Load();
    scene->Run(1.0);
  }
  StatsController& stats() { return scene->statsController; }
  AutoFightController& autoFight() { return scene->autoFightController; }
  test::TestScene scene;
};

TEST_F(AutoFightControllerTest, LeavesForTheListAtOnceAndFightsHalfASecondLater) {
  stats().SetLevel(50);
  // Maximum health depends on the level, so it is read after SetLevel.
  stats().SetHp(stats().GetMaxHp());
  ASSERT_TRUE(scene->fightController.StartBattle(0));  // the rat: an easy win
  int32_t fights = stats().GetFights();
  autoFight().StartFight(0);
  EXPECT_EQ(scene->menuController.CurrentPageName(), "monsters");
  EXPECT_EQ(autoFight().CurrentState(), "monsters");
  EXPECT_TRUE(scene->layout.autoGUI->ActiveSelf());
  EXPECT_FALSE(scene->root.Get<engine::Button>("Pages/FightGUI/Content/Fight/Auto").Interactable());
  scene->Run(0.4);
  EXPECT_EQ(stats().GetFights(), fights);
  scene->Run(0.2);
  EXPECT_EQ(stats().GetFights(), fights + 1);
  EXPECT_EQ(scene->menuController.CurrentPageName(), "fight");
  // Five seconds hold ten half-second steps and so at most 5 battles; with the one already fought,
  // that gives the bound of 6.
  scene->Run(5.0);
  EXPECT_GT(stats().GetFights(), fights + 3);
  EXPECT_LE(stats().GetFights(), fights + 6);  // a battle at most every second step
}

TEST_F(AutoFightControllerTest, FullThresholdHealsAfterEveryBattleThatCostHealth) {
  stats().ChangeAutoHealValue("100");
  stats().SetLevel(50);  // the lynx lands a few blows and always loses
  stats().SetHp(stats().GetMaxHp());
  stats().SetGold(1'000'000);
  scene->recordedEvents.TakeEvents();
  ASSERT_EQ(scene->monsters.GetMonster(19).name, "Lynx");
  autoFight().StartFight(19);
  scene->Run(12.0);
  autoFight().StopFight();
  int fights = 0, heals = 0;
  for (const auto& event : scene->recordedEvents.TakeEvents()) {
    if (event.name == "fight") {
      ++fights;
      // Every battle starts from full health: the heal came first.
      EXPECT_EQ(heals, fights - 1);
    }
    // Counted after the check, so the third fight expects exactly two heals before it.
    heals += event.name == "heal";
  }
  EXPECT_GE(fights, 3);
}

TEST_F(AutoFightControllerTest, BackKeyOnlyStopsIt) {
  autoFight().StartFight(0);
  scene->Run(0.1);
  // Read before the key press, to show that the key did not also leave the page.
  std::string page = scene->menuController.CurrentPageName();
  scene->input.PressBack();
  scene->Frame();
  EXPECT_FALSE(autoFight().Running());
  EXPECT_FALSE(scene->layout.autoGUI->ActiveSelf());
  EXPECT_EQ(scene->menuController.CurrentPageName(), page);
  EXPECT_TRUE(scene->root.Get<engine::Button>("Pages/FightGUI/Content/Fight/Auto").Interactable());
  int32_t fights = stats().GetFights();
  scene->Run(3.0);
  EXPECT_EQ(stats().GetFights(), fights);
}

TEST_F(AutoFightControllerTest, StartingAgainDoesNotStepTwiceAsOften) {
  autoFight().StartFight(0);
  autoFight().StartFight(0);
  int32_t fights = stats().GetFights();
  scene->Run(10.0);
  // One run fights about once a second; two running side by side would come near 20.
  EXPECT_LE(stats().GetFights() - fights, 11);
  autoFight().StopFight();
  fights = stats().GetFights();
  scene->Run(2.0);
  EXPECT_EQ(stats().GetFights(), fights);
}

}  // namespace
}  // namespace vornak
