/*
 * Drives the monster list page inside a complete test scene. The fixture loads the scene and opens
 * the page, then the tests read a row's labels or click the row. A click is judged by what it
 * leaves behind: the energy, the fight count, the current page and the monster held by the fight
 * controller.
 */
#include <gtest/gtest.h>

#include "combat/MonstersControllerRecycler.h"
#include "game/NumberFormat.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

class MonsterListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stats().AcceptTOS(true);
    scene->Load();
    scene->Run(1.0);
    scene->menuController.GoToMenu(PageId::Monsters);
    scene->Run(1.0);
  }
  StatsController& stats() { return scene->statsController; }
  // A row's node is named after its item index, not its place on screen, so Row(42) is found once
  // the list is scrolled near it.
  engine::Button& Row(int index) {
    return scene->root.Get<engine::Button>("Pages/MonstersGUI/Content/Monsters/List/Viewport/Grid/" +
                                           std::to_string(index));
  }
  test::TestScene scene;
};

TEST_F(MonsterListTest, RowsShowTheCatalogueInTheirFixedFormats) {
  const auto& rat = scene->monsters.GetMonster(0);
  EXPECT_EQ(Row(0).Get<engine::Label>("Name").Text(), rat.name);
  EXPECT_EQ(Row(0).Get<engine::Label>("Level").Text(), "Level: " + std::to_string(rat.level));
  EXPECT_EQ(Row(0).Get<engine::Label>("Hp").Text(), "HP: " + ChangeNumber(rat.hp));
  EXPECT_EQ(Row(0).Get<engine::Label>("Attack").Text(), "ATK: " + ChangeNumber(rat.attack));
  EXPECT_EQ(scene->monsterList.ItemCount(), static_cast<int>(scene->monsters.GetMonsterList().size()));
}

TEST_F(MonsterListTest, TapRulesForEnergyAndHealth) {
  // A fight costs 4 energy, as the last case shows, so 3 is one short. The refusal spends nothing.
  stats().SetEnergy(3);
  Row(0).Click();
  EXPECT_EQ(scene->menuController.GetPopups().InfoPopupText->Text(), "You don't have enough energy!");
  EXPECT_EQ(stats().GetEnergy(), 3);
  EXPECT_EQ(stats().GetFights(), 0);
  scene->menuController.HideInfoPopup();

  // Enough energy but no health: the click leads to the shaman and the energy is kept.
  stats().SetEnergy(4);
  stats().SetHp(0);
  Row(0).Click();
  EXPECT_EQ(scene->menuController.CurrentPageName(), "shaman");
  EXPECT_EQ(stats().GetEnergy(), 4);
  scene->Run(1.0);
  scene->menuController.GoToMenu(scene->menuController.PageLeftLast());
  scene->Run(1.0);

  stats().SetHp(20);
  stats().SetEnergy(4);
  Row(0).Click();
  EXPECT_EQ(scene->menuController.CurrentPageName(), "fight");
  EXPECT_EQ(stats().GetEnergy(), 0);
  EXPECT_EQ(stats().GetFights(), 1);
}

TEST_F(MonsterListTest, AReusedRowFightsTheMonsterItNowShows) {
  stats().SetEnergy(500);
  stats().SetLevel(4000);  // any of the first monsters is an easy win
  stats().SetHp(stats().GetMaxHp());
  scene->monsterList.list.ScrollTo(40);
  scene->Run(0.2);
  engine::Button& row = Row(42);
  // Read before the click, which opens the fight.
  std::string shown = row.Get<engine::Label>("Name").Text();
  row.Click();
  ASSERT_NE(scene->fightController.CurrentMonster(), nullptr);
  EXPECT_EQ(scene->fightController.CurrentMonster()->name, shown);
  EXPECT_EQ(scene->fightController.CurrentMonsterId(), 42);
}

}  // namespace
}  // namespace vornak
