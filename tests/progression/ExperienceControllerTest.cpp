/*
 * Checks how granted experience turns into levels, on a freshly loaded test scene. The tests call
 * the experience controller, then read level, experience and health back from the stats controller
 * and the level-ups from the recorded analytics events. Tests that need a later start write the
 * level straight into the stats first.
 */
#include "progression/ExperienceController.h"

#include <gtest/gtest.h>

#include "support/TestScene.h"

namespace vornak {
namespace {

class ExperienceControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { scene->Load(); }
  ExperienceController& exp() { return scene->experienceController; }
  StatsController& stats() { return scene->statsController; }
  // Gives the levels reached in the order the events were recorded. The level must be the first
  // parameter and an int64_t, or at() or std::get throws and the test fails.
  std::vector<int64_t> LevelUps() {
    std::vector<int64_t> levels;
    for (const auto& event : scene->recordedEvents.TakeEvents()) {
      if (event.name == Analytics::EventLevelUp) levels.push_back(std::get<int64_t>(event.params.at(0).second));
    }
    return levels;
  }
  test::TestScene scene;
};

TEST_F(ExperienceControllerTest, TableStartsAsTheGameHasAlwaysHadIt) {
  // An entry is the experience needed to leave that level: 200 leads from level 1 to 2, and 650
  // more from 2 to 3.
  EXPECT_EQ(exp().TableEntry(0), 0);
  EXPECT_EQ(exp().TableEntry(1), 200);
  EXPECT_EQ(exp().TableEntry(2), 650);
  EXPECT_EQ(exp().TableEntry(3), 1295);
  // The factor steps every 80 levels from 160: the need doubles from 159 to 160.
  EXPECT_GT(exp().TableEntry(160), exp().TableEntry(159) * 19 / 10);
  // ASSERT stops at the first level that breaks the order instead of reporting each one after it.
  for (int32_t level = 2; level <= ExperienceController::MaximumLevel; ++level) {
    ASSERT_GT(exp().TableEntry(level), exp().TableEntry(level - 1)) << level;
  }
}

TEST_F(ExperienceControllerTest, GrantsRaiseLevelsAndRefillHealth) {
  exp().GiveExperiencePoints(199);
  EXPECT_EQ(stats().GetLevel(), 1);
  EXPECT_EQ(stats().GetExp(), 199);
  exp().GiveExperiencePoints(1);
  EXPECT_EQ(stats().GetLevel(), 2);
  EXPECT_EQ(stats().GetExp(), 0);
  EXPECT_EQ(stats().GetHp(), 81);
  EXPECT_EQ(LevelUps(), (std::vector<int64_t>{2}));
}

TEST_F(ExperienceControllerTest, OneGrantCanRaiseSeveralLevels) {
  // 850 is exactly 200 + 650, so both levels are paid for and nothing is left over.
  exp().GiveExperiencePoints(850);
  EXPECT_EQ(stats().GetLevel(), 3);
  EXPECT_EQ(stats().GetExp(), 0);
  EXPECT_EQ(stats().GetHp(), 182);
  EXPECT_EQ(LevelUps(), (std::vector<int64_t>{2, 3}));
  stats().SetExp(10);
  // The total counts the levels already paid for, 850 + 10, and the rest of level 3 is 1295 - 10.
  EXPECT_EQ(exp().GetTotalExperience(), 860);
  EXPECT_EQ(exp().GetExperienceToNextLevel(), 1285);
}

TEST_F(ExperienceControllerTest, NegativeGrantNeverLowersTheLevel) {
  stats().SetLevel(3);
  stats().SetExp(5);
  // 5 - 100 would be -95, but experience stops at 0 and no level is taken back.
  exp().GiveExperiencePoints(-100);
  EXPECT_EQ(stats().GetLevel(), 3);
  EXPECT_EQ(stats().GetExp(), 0);
}

TEST_F(ExperienceControllerTest, TopLevelOnlyGathersExperience) {
  stats().SetLevel(3999);
  exp().GiveExperiencePoints(exp().TableEntry(3999) + 5);
  EXPECT_EQ(stats().GetLevel(), 4000);
  EXPECT_EQ(stats().GetExp(), 5);
  EXPECT_TRUE(scene->menuController.GetPopups().InfoPopup->ActiveSelf());
  EXPECT_EQ(scene->menuController.GetPopups().InfoPopupText->Text(), scene->localisation.Get("LEVEL_3000"));
  // At the top level nothing is spent, so the whole grant is added to the 5 left from the step
  // before.
  exp().GiveExperiencePoints(exp().TableEntry(3999) * 3);
  EXPECT_EQ(stats().GetLevel(), 4000);
  EXPECT_EQ(stats().GetExp(), 5 + exp().TableEntry(3999) * 3);
  EXPECT_EQ(exp().GetNextLevelExperience(), 0);
  EXPECT_EQ(exp().GetExperienceToNextLevel(), 0);
}

}  // namespace
}  // namespace vornak
