/*
 * Drives an AchievementReporter against a recording client and a test scene, and checks the
 * progress percentages and leaderboard scores that arrive. A test changes the counters on the
 * scene, calls SyncGameServices and reads the reports back by id. The reporter gets the counters
 * through a callback, so a sync sees whatever the scene holds at that moment. Reports pile up in
 * the client from one sync to the next, so a test that syncs repeatedly has to clear them before
 * it expects a single value per id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "online/OnlineTestScene.h"
#include "services/AchievementReporter.h"
#include "services/GameServiceIds.h"

namespace vornak::test {
namespace {

struct ReporterFixture : ::testing::Test {
  TestScene scene;
  OrderedReportRecorder client;
  // Declared after the client it reports to: members are built in declaration order and destroyed
  // in reverse.
  AchievementReporter reporter{client};
  void SetUp() override {
    reporter.SetCounters([this] { return scene->ReportedCounters(); });
  }

  // A count other than one fails the test but lets it go on. An empty list gives -1, which no
  // percentage equals, so front() is not called on an empty vector and the caller's comparison
  // fails as well.
  double Only(const char* id) {
    auto values = client.ProgressOf(id);
    EXPECT_EQ(values.size(), 1u) << id;
    return values.empty() ? -1.0 : values.front();
  }
  // The level is set on a copy, not on the item the lookup returned. The name must be one the
  // lookup knows, because the result is dereferenced straight away.
  std::shared_ptr<Items::Item> Piece(const char* name, int32_t level) {
    auto item = std::make_shared<Items::Item>(*scene->items.GetItemByName(name));
    item->level = level;
    return item;
  }
};

// 15, 25 and 35 of 1000 are 1.5, 2.5 and 3.5 percent and give 2, 2 and 4; rounding halves up would
// turn 25 into 3. Integer division would make 3 of 5 zero instead of 60. Values past the
// threshold, such as 4000 of 3000, stop at 100.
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
  EXPECT_EQ(Only(AchievementIds::kFight5Times), 60.0);
  EXPECT_EQ(Only(AchievementIds::kFight50Times), 6.0);
  EXPECT_EQ(Only(AchievementIds::kFight500Times), 1.0);
  // Progress that rounds to zero is still sent, since Only fails when there is no report.
  EXPECT_EQ(Only(AchievementIds::kFight5000Times), 0.0);
}

TEST_F(ReporterFixture, OneTaskGivesAThirdOfTheThreeTaskAchievement) {
  scene->statsController.SetTasksCompleted(1);
  reporter.SyncGameServices();
  EXPECT_EQ(Only(AchievementIds::kComplete3Tasks), 33.0);
  EXPECT_EQ(Only(AchievementIds::kComplete3333Tasks), 0.0);
}

TEST_F(ReporterFixture, RuinsOnTheThousandRuinsAchievementRoundHalvesToEven) {
  const std::pair<int32_t, double> cases[] = {{5, 0}, {15, 2}, {25, 2}, {35, 4}};
  for (const auto& [ruins, expected] : cases) {
    // Without this, the second round would find two values for the id and Only would fail.
    client.reports.clear();
    scene->statsController.SetRuinsDiscovered(ruins);
    reporter.SyncGameServices();
    EXPECT_EQ(Only(AchievementIds::kDiscover1000Ruins), expected) << ruins << " ruins";
  }
}

TEST_F(ReporterFixture, ABatchSendsTheScoresThenEveryFamilyInOrder) {
  scene->statsController.SetLevel(4000);
  scene->statsController.SetFights(7);
  reporter.SyncGameServices();
  // 51 reports in all. The test stops here on a wrong count because the loops below read reports
  // by position.
  ASSERT_EQ(client.reports.size(), 5u + 7 + 9 + 11 + 12 + 7);
  const char* scores[] = {LeaderboardIds::kHighestLevel, LeaderboardIds::kTotalFights,
                          LeaderboardIds::kTotalRuinsDiscovered, LeaderboardIds::kTotalTasksCompleted,
                          LeaderboardIds::kTotalExperience};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(client.reports[i].score);
    EXPECT_EQ(client.reports[i].id, scores[i]);
  }
  EXPECT_EQ(client.reports[0].value, 4000.0);
  EXPECT_EQ(client.reports[1].value, 7.0);
  EXPECT_EQ(client.reports[4].value, static_cast<double>(scene->experienceController.GetTotalExperience()));
  // Runs on across the families, so a family out of turn shows up as an id mismatch.
  size_t next = 5;
  for (auto family : {AchievementReporter::FightAchievements(), AchievementReporter::RuinAchievements(),
                      AchievementReporter::TaskAchievements(), AchievementReporter::LevelAchievements(),
                      AchievementReporter::UpgradeCountAchievements()}) {
    for (const auto& achievement : family) EXPECT_EQ(client.reports[next++].id, achievement.id);
  }
  for (const auto& level : AchievementReporter::LevelAchievements()) EXPECT_EQ(Only(level.id), 100.0) << level.id;
}

// The last piece is first equipped at 100, then in the backpack at 99, then in the backpack at
// 100. Only the third step completes the set, and the first two expect no report at all rather
// than partial progress.
TEST_F(ReporterFixture, TheFullSetCountsOnlyInTheBackpack) {
  std::vector<const char*> set;
  for (const ItemSlotInfo& slot : kItemSlots) set.push_back(slot.fullSetPiece);
  for (size_t i = 0; i + 1 < set.size(); ++i) scene->items.AddItem(Piece(set[i], 100));
  scene->items.InsertEquippedItem(0, Piece(set.back(), 100));
  reporter.SyncGameServices();
  EXPECT_TRUE(client.ProgressOf(AchievementIds::kGhastlySet100).empty());

  scene->items.AddItem(Piece(set.back(), 99));
  reporter.SyncGameServices();
  EXPECT_TRUE(client.ProgressOf(AchievementIds::kGhastlySet100).empty()) << "a piece below 100 is not enough";

  scene->items.AddItem(Piece(set.back(), 100));
  // The earlier syncs already reported the upgrade counts, and Only accepts one value per id.
  client.reports.clear();
  reporter.SyncGameServices();
  EXPECT_EQ(Only(AchievementIds::kGhastlySet100), 100.0);
  // Nine backpack pieces and one equipped at 100: ten for the upgrade-count family.
  EXPECT_EQ(Only(AchievementIds::kUpgrade10ItemsTo100), 100.0);
  // Ten of 25 is 40 percent; counting the piece at 99 as well would give 44.
  EXPECT_EQ(Only(AchievementIds::kUpgrade25ItemsTo100), 40.0);
}

// This report goes out from its own call, without a sync.
TEST_F(ReporterFixture, AnUpgradeUnlocksTheUpgradeAchievement) {
  reporter.ReportItemUpgraded();
  EXPECT_EQ(Only(AchievementIds::kUpgradeItem), 100.0);
}

}  // namespace
}  // namespace vornak::test
