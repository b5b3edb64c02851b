/*
 * Checks how game progress becomes achievement percentages and leaderboard scores. The tests set
 * counters or items in a scene, call SyncGameServices, and read what the reporter sent from a
 * recording client that keeps reports in order. Reports pile up across syncs, so a test that syncs
 * again must clear them before it asks for a single value. The percentage arithmetic is also
 * checked by itself, without a scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "online/AchievementReporter.h"
#include "online/GPGSIds.h"
#include "online/OnlineTestScene.h"

namespace vornak::test {
namespace {

struct ReporterFixture : ::testing::Test {
  TestScene scene;
  OrderedReportRecorder client;
  // Declared last because it is built from the scene's controllers and the client, which must
  // exist before it and outlive it.
  AchievementReporter reporter{scene->statsController, scene->experienceController, scene->items, client};

  // Expects exactly one report for the id. With none it returns -1, which no progress value
  // equals, so the caller's check fails too instead of reading front() of an empty list.
  double Only(const char* id) {
    auto values = client.ProgressOf(id);
    EXPECT_EQ(values.size(), 1u) << id;
    return values.empty() ? -1.0 : values.front();
  }
  // Copies the catalogue item before setting the level, so the shared record stays as it was. The
  // name must exist in the catalogue, since the lookup result is dereferenced unchecked.
  std::shared_ptr<Items::Item> Piece(const char* name, int32_t level) {
    auto item = std::make_shared<Items::Item>(*scene->items.GetItemByName(name));
    item->level = level;
    return item;
  }
};

// Dividing as integers would turn 3 of 5 into 0 instead of 60. Exact halves go to the even
// neighbour: 0.5 becomes 0, 1.5 and 2.5 both become 2, and 3.5 becomes 4. Values past the
// threshold stop at 100, as with 4000 of 3000.
TEST(AchievementProgressTest, DividesFirstInDoubleAndRoundsHalvesToEven) {
  struct Case {
    int32_t value;
    int32_t threshold;
    double expected;
  } cases[] = {{3, 5, 60},        {3, 50, 6},   {3, 500, 1},   {3, 5000, 0},           {1, 3, 33},
               {1, 3333, 0},      {5, 1000, 0}, {15, 1000, 2}, {25, 1000, 2},          {35, 1000, 4},
               {4000, 3000, 100}, {0, 5, 0},    {5, 5, 100},   {1000001, 1000000, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(AchievementReporter::CounterProgress(c.value, c.threshold), c.expected)
        << c.value << " of " << c.threshold;
  }
}

TEST_F(ReporterFixture, ThreeFightsReportSixtySixOneAndZero) {
  scene->statsController.SetFights(3);
  reporter.SyncGameServices();
  EXPECT_EQ(Only(GPGSIds::achievement_fight_5_times), 60.0);
  EXPECT_EQ(Only(GPGSIds::achievement_fight_50_times), 6.0);
  EXPECT_EQ(Only(GPGSIds::achievement_fight_500_times), 1.0);
  EXPECT_EQ(Only(GPGSIds::achievement_fight_5000_times), 0.0);
}

TEST_F(ReporterFixture, OneTaskGivesAThirdOfTheThreeTaskAchievement) {
  scene->statsController.SetTasksCompleted(1);
  reporter.SyncGameServices();
  EXPECT_EQ(Only(GPGSIds::achievement_complete_3_tasks), 33.0);
  EXPECT_EQ(Only(GPGSIds::achievement_complete_3333_tasks), 0.0);
}

TEST_F(ReporterFixture, RuinsOnTheThousandRuinsAchievementRoundHalvesToEven) {
  const std::pair<int32_t, double> cases[] = {{5, 0}, {15, 2}, {25, 2}, {35, 4}};
  for (const auto& [ruins, expected] : cases) {
    // Each sync reports the same achievement again, so without clearing, Only would find two
    // values from the second case on.
    client.reports.clear();
    scene->statsController.SetRuinsDiscovered(ruins);
    reporter.SyncGameServices();
    EXPECT_EQ(Only(GPGSIds::achievement_discover_1000_ruins), expected) << ruins << " ruins";
  }
}

TEST_F(ReporterFixture, ABatchSendsTheScoresThenEveryFamilyInOrder) {
  scene->statsController.SetLevel(4000);
  scene->statsController.SetFights(7);
  reporter.SyncGameServices();
  // 51 reports in all. The exact total also shows that nothing beyond the scores and these five
  // families is sent in this state, and it guards the indexing below.
  ASSERT_EQ(client.reports.size(), 5u + 7 + 9 + 11 + 12 + 7);
  const char* scores[] = {GPGSIds::leaderboard_highest_level, GPGSIds::leaderboard_total_fights,
                          GPGSIds::leaderboard_total_ruins_discovered, GPGSIds::leaderboard_total_tasks_completed,
                          GPGSIds::leaderboard_total_experience};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(client.reports[i].score);
    EXPECT_EQ(client.reports[i].id, scores[i]);
  }
  EXPECT_EQ(client.reports[0].value, 4000.0);
  EXPECT_EQ(client.reports[1].value, 7.0);
  EXPECT_EQ(client.reports[4].value, static_cast<double>(scene->experienceController.GetTotalExperience()));
  size_t next = 5;
  for (auto family : {AchievementReporter::FightAchievements(), AchievementReporter::RuinAchievements(),
                      AchievementReporter::TaskAchievements(), AchievementReporter::LevelAchievements(),
                      AchievementReporter::UpgradeCountAchievements()}) {
    for (const auto& achievement : family) EXPECT_EQ(client.reports[next++].id, achievement.id);
  }
  // Level 4000 is high enough to complete every level achievement.
  for (const auto& level : AchievementReporter::LevelAchievements()) EXPECT_EQ(Only(level.id), 100.0) << level.id;
}

TEST_F(ReporterFixture, TheFullSetCountsOnlyInTheBackpack) {
  auto set = AchievementReporter::GhastlySet();
  // All pieces but the last go into the backpack; the last one is at first only equipped, which
  // must not complete the set.
  for (size_t i = 0; i + 1 < set.size(); ++i) scene->items.AddItem(Piece(set[i], 100));
  scene->items.InsertItemEq(0, Piece(set.back(), 100));
  reporter.SyncGameServices();
  // An incomplete set sends no report at all, rather than a progress of 0.
  EXPECT_TRUE(client.ProgressOf(GPGSIds::achievement_ghastly_set_100).empty());

  scene->items.AddItem(Piece(set.back(), 99));
  reporter.SyncGameServices();
  EXPECT_TRUE(client.ProgressOf(GPGSIds::achievement_ghastly_set_100).empty()) << "a piece below 100 is not enough";

  scene->items.AddItem(Piece(set.back(), 100));
  client.reports.clear();
  reporter.SyncGameServices();
  EXPECT_EQ(Only(GPGSIds::achievement_ghastly_set_100), 100.0);
  // Nine backpack pieces and one equipped at 100: ten for the upgrade-count family.
  EXPECT_EQ(Only(GPGSIds::achievement_upgrade_10_items_to_100), 100.0);
  // 10 of 25 is 40. The piece at level 99 is not counted; with it the result would be 11 of 25, or
  // 44.
  EXPECT_EQ(Only(GPGSIds::achievement_upgrade_25_items_to_100), 40.0);
}

TEST_F(ReporterFixture, AnUpgradeUnlocksTheUpgradeAchievement) {
  // This report goes out at once, without a call to SyncGameServices.
  reporter.UpgradeAchievment();
  EXPECT_EQ(Only(GPGSIds::achievement_upgrade_item), 100.0);
}

}  // namespace
}  // namespace vornak::test
