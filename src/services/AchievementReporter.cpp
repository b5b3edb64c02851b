/*
 * Turns the player's counters into leaderboard scores and achievement percentages and hands them
 * to the current game services client. Reports leave by two paths: a single change in the stats
 * sends one leaderboard score at once, while a batch takes one set of counters and sends the
 * scores plus the progress of each achievement family. The families are fixed tables of
 * thresholds, and a percentage is worked out from the counter and the threshold alone. Both paths
 * read the client pointer at the moment of sending, so after a swap the next report goes to the
 * new client.
 */
#include "services/AchievementReporter.h"

#include "engine/Rounding.h"
#include "services/GameServiceIds.h"
#include "services/GameServicesClient.h"

namespace vornak {

namespace {

using Achievement = AchievementReporter::Achievement;

// The threshold is the divisor in CounterProgress, so an entry must never have 0 here. All entries
// of a table are measured against the same counter.
constexpr Achievement kFight[] = {{AchievementIds::kFight5Times, 5},
                                  {AchievementIds::kFight50Times, 50},
                                  {AchievementIds::kFight500Times, 500},
                                  {AchievementIds::kFight5000Times, 5000},
                                  {AchievementIds::kFight50000Times, 50000},
                                  {AchievementIds::kFight500000Times, 500000},
                                  {AchievementIds::kFight1000000Times, 1000000}};
constexpr Achievement kRuins[] = {{AchievementIds::kDiscover1Ruin, 1},       {AchievementIds::kDiscover5Ruins, 5},
                                  {AchievementIds::kDiscover15Ruins, 15},    {AchievementIds::kDiscover30Ruins, 30},
                                  {AchievementIds::kDiscover50Ruins, 50},    {AchievementIds::kDiscover100Ruins, 100},
                                  {AchievementIds::kDiscover250Ruins, 250},  {AchievementIds::kDiscover500Ruins, 500},
                                  {AchievementIds::kDiscover1000Ruins, 1000}};
constexpr Achievement kTasks[] = {{AchievementIds::kComplete1Task, 1},       {AchievementIds::kComplete2Tasks, 2},
                                  {AchievementIds::kComplete3Tasks, 3},      {AchievementIds::kComplete5Tasks, 5},
                                  {AchievementIds::kComplete10Tasks, 10},    {AchievementIds::kComplete25Tasks, 25},
                                  {AchievementIds::kComplete50Tasks, 50},    {AchievementIds::kComplete100Tasks, 100},
                                  {AchievementIds::kComplete500Tasks, 500},  {AchievementIds::kComplete1000Tasks, 1000},
                                  {AchievementIds::kComplete3333Tasks, 3333}};
// Starts at 2, so a level 1 player is reported at 50 percent of the first entry.
constexpr Achievement kLevels[] = {
    {AchievementIds::kLevel2, 2},       {AchievementIds::kLevel5, 5},       {AchievementIds::kLevel15, 15},
    {AchievementIds::kLevel50, 50},     {AchievementIds::kLevel100, 100},   {AchievementIds::kLevel250, 250},
    {AchievementIds::kLevel500, 500},   {AchievementIds::kLevel1000, 1000}, {AchievementIds::kLevel1500, 1500},
    {AchievementIds::kLevel2000, 2000}, {AchievementIds::kLevel2500, 2500}, {AchievementIds::kLevel3000, 3000}};
constexpr Achievement kUpgrades[] = {
    {AchievementIds::kUpgrade1ItemTo100, 1},    {AchievementIds::kUpgrade2ItemsTo100, 2},
    {AchievementIds::kUpgrade3ItemsTo100, 3},   {AchievementIds::kUpgrade5ItemsTo100, 5},
    {AchievementIds::kUpgrade10ItemsTo100, 10}, {AchievementIds::kUpgrade25ItemsTo100, 25},
    {AchievementIds::kUpgrade50ItemsTo100, 50}};
}  // namespace

// The spans look straight into the constant tables above, which live as long as the program, so
// callers may keep them.
std::span<const Achievement> AchievementReporter::FightAchievements() { return kFight; }
std::span<const Achievement> AchievementReporter::RuinAchievements() { return kRuins; }
std::span<const Achievement> AchievementReporter::TaskAchievements() { return kTasks; }
std::span<const Achievement> AchievementReporter::LevelAchievements() { return kLevels; }
std::span<const Achievement> AchievementReporter::UpgradeCountAchievements() { return kUpgrades; }

// Kept as a pointer so that it can be re-pointed later; the client is not owned and must outlive
// its use here.
AchievementReporter::AchievementReporter(GameServicesClient& client) : client_(&client) {}

bool AchievementReporter::IsAuthenticated() const { return client_->IsAuthenticated(); }

double AchievementReporter::CounterProgress(int32_t value, int32_t threshold) {
  // Without the casts this would be integer division, giving 0 for any value below the threshold.
  const double progress = static_cast<double>(value) / static_cast<double>(threshold) * 100.0;
  // With 7 of 5 the result is 140, cut to 100. With 5 of 1000 it is exactly 0.5, a tie that goes
  // to the even 0.
  return progress > 100.0 ? 100.0 : engine::RoundHalfEven(progress);
}

// Sends every entry, finished or barely begun, without remembering what was sent before. With 50
// fights, the thresholds 5 and 50 report 100, 500 reports 10 and 5000 reports 1.
void AchievementReporter::ReportFamily(std::span<const Achievement> family, int32_t value) {
  for (const Achievement& achievement : family) {
    client_->ReportProgress(achievement.id, CounterProgress(value, achievement.threshold));
  }
}

void AchievementReporter::Listen(StatsController& stats) {
  // The handler keeps this object and the stats by reference, so both must still exist whenever a
  // change is signalled.
  stats.changed.Connect([this, &stats](const StatsController::Change& change) { ReportChange(change, stats); });
}

// Level counts only when it is set outright, the other three only when they are added to; other
// changes send nothing here. The score is the total read back from the stats, not the amount of
// the change. A counter that is set rather than added reaches its leaderboard with the next batch.
void AchievementReporter::ReportChange(const StatsController::Change& change, StatsController& stats) {
  if (change.field == PlayerField::Level && !change.added) {
    ReportHighestLevel(stats.GetLevel());
  } else if (change.added && change.field == PlayerField::Fights) {
    ReportTotalFights(stats.GetFights());
  } else if (change.added && change.field == PlayerField::Ruins) {
    ReportRuinsDiscovered(stats.GetRuinsDiscovered());
  } else if (change.added && change.field == PlayerField::TasksCompleted) {
    ReportTasksCompleted(stats.GetTasksCompleted());
  }
}

// The level is passed on as it is, even when lower than one sent earlier; nothing on this side
// compares them.
void AchievementReporter::ReportHighestLevel(int32_t level) {
  client_->ReportScore(LeaderboardIds::kHighestLevel, level);
}
void AchievementReporter::ReportTotalFights(int32_t fights) {
  client_->ReportScore(LeaderboardIds::kTotalFights, fights);
}
void AchievementReporter::ReportRuinsDiscovered(int32_t ruins) {
  client_->ReportScore(LeaderboardIds::kTotalRuinsDiscovered, ruins);
}
void AchievementReporter::ReportTasksCompleted(int32_t tasks) {
  client_->ReportScore(LeaderboardIds::kTotalTasksCompleted, tasks);
}
// A one-time event with no counter behind it, so it goes straight to 100 percent.
void AchievementReporter::ReportItemUpgraded() { client_->ReportProgress(AchievementIds::kUpgradeItem, 100.0); }
void AchievementReporter::ReportOnlineVersion() { client_->ReportProgress(AchievementIds::kOnlineVersion, 100.0); }

// The full set counts in the backpack alone: an equipped piece does not complete it.
void AchievementReporter::SyncGameServices() {
  // Called once, so the whole batch is built from a single result. Before a source is set, all
  // counters are zero and the batch still goes out, with scores of 0 and progress of 0.
  const Counters c = counters_ ? counters_() : Counters{};
  client_->ReportScore(LeaderboardIds::kHighestLevel, c.level);
  client_->ReportScore(LeaderboardIds::kTotalFights, c.fights);
  client_->ReportScore(LeaderboardIds::kTotalRuinsDiscovered, c.ruins);
  client_->ReportScore(LeaderboardIds::kTotalTasksCompleted, c.tasks);
  // Experience has no achievement family and no branch in ReportChange, so its score is sent only
  // from here.
  client_->ReportScore(LeaderboardIds::kTotalExperience, c.totalExperience);
  ReportFamily(kFight, c.fights);
  ReportFamily(kRuins, c.ruins);
  ReportFamily(kTasks, c.tasks);
  // The same level feeds both its leaderboard and this family; a change of level alone sends just
  // the score, so these percentages move only with a batch.
  ReportFamily(kLevels, c.level);
  ReportFamily(kUpgrades, c.itemsAtMaxUpgrade);
  // Unlike the families, which also report 0, an incomplete set sends nothing at all.
  if (c.fullSetInBackpack) client_->ReportProgress(AchievementIds::kGhastlySet100, 100.0);
}

}  // namespace vornak
