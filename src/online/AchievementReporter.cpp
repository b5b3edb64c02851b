/*
 * Turns the player's counters and items into leaderboard scores and achievement percentages and
 * hands them to the game services client. A single stat change sends just its own leaderboard
 * score, while a full sync sends the scores, the counter families and the item achievements
 * together. Each family is a table of ids and thresholds measured against one counter. Values are
 * read from the stats, experience and items objects at the time of the call, so those must already
 * hold the new numbers.
 */
#include "online/AchievementReporter.h"

#include "engine/Rounding.h"
#include "items/Items.h"
#include "online/GPGSIds.h"
#include "online/GameServicesClient.h"
#include "progression/ExperienceController.h"
#include "state/StatsController.h"

namespace vornak {

namespace {

using Achievement = AchievementReporter::Achievement;

// Each row is an achievement id and the counter value that completes it. Rows are reported
// independently, so their order does not affect the result.
constexpr Achievement kFight[] = {{GPGSIds::achievement_fight_5_times, 5},
                                  {GPGSIds::achievement_fight_50_times, 50},
                                  {GPGSIds::achievement_fight_500_times, 500},
                                  {GPGSIds::achievement_fight_5000_times, 5000},
                                  {GPGSIds::achievement_fight_50000_times, 50000},
                                  {GPGSIds::achievement_fight_500000_times, 500000},
                                  {GPGSIds::achievement_fight_1000000_times, 1000000}};
constexpr Achievement kRuins[] = {
    {GPGSIds::achievement_discover_1_ruin, 1},       {GPGSIds::achievement_discover_5_ruins, 5},
    {GPGSIds::achievement_discover_15_ruins, 15},    {GPGSIds::achievement_discover_30_ruins, 30},
    {GPGSIds::achievement_discover_50_ruins, 50},    {GPGSIds::achievement_discover_100_ruins, 100},
    {GPGSIds::achievement_discover_250_ruins, 250},  {GPGSIds::achievement_discover_500_ruins, 500},
    {GPGSIds::achievement_discover_1000_ruins, 1000}};
constexpr Achievement kTasks[] = {
    {GPGSIds::achievement_complete_1_task, 1},       {GPGSIds::achievement_complete_2_tasks, 2},
    {GPGSIds::achievement_complete_3_tasks, 3},      {GPGSIds::achievement_complete_5_tasks, 5},
    {GPGSIds::achievement_complete_10_tasks, 10},    {GPGSIds::achievement_complete_25_tasks, 25},
    {GPGSIds::achievement_complete_50_tasks, 50},    {GPGSIds::achievement_complete_100_tasks, 100},
    {GPGSIds::achievement_complete_500_tasks, 500},  {GPGSIds::achievement_complete_1000_tasks, 1000},
    {GPGSIds::achievement_complete_3333_tasks, 3333}};
constexpr Achievement kLevels[] = {{GPGSIds::achievement_level_2, 2},       {GPGSIds::achievement_level_5, 5},
                                   {GPGSIds::achievement_level_15, 15},     {GPGSIds::achievement_level_50, 50},
                                   {GPGSIds::achievement_level_100, 100},   {GPGSIds::achievement_level_250, 250},
                                   {GPGSIds::achievement_level_500, 500},   {GPGSIds::achievement_level_1000, 1000},
                                   {GPGSIds::achievement_level_1500, 1500}, {GPGSIds::achievement_level_2000, 2000},
                                   {GPGSIds::achievement_level_2500, 2500}, {GPGSIds::achievement_level_3000, 3000}};
// The threshold counts items at the maximum upgrade level, not upgrade steps.
constexpr Achievement kUpgrades[] = {
    {GPGSIds::achievement_upgrade_1_item_to_100, 1},    {GPGSIds::achievement_upgrade_2_items_to_100, 2},
    {GPGSIds::achievement_upgrade_3_items_to_100, 3},   {GPGSIds::achievement_upgrade_5_items_to_100, 5},
    {GPGSIds::achievement_upgrade_10_items_to_100, 10}, {GPGSIds::achievement_upgrade_25_items_to_100, 25},
    {GPGSIds::achievement_upgrade_50_items_to_100, 50}};
// Pieces are looked up by item name, so a renamed catalogue item must be renamed here too.
constexpr const char* kGhastlySet[] = {"Ghastly Axe",   "Ghastly shield", "Ghastly helmet",
                                       "Ghastly armor", "Ghastly gloves", "Ghastly legs",
                                       "Ghastly boots", "Ghastly relic",  "Ghastly ring"};

}  // namespace

// The spans view constant tables with static storage, so callers may keep them.
std::span<const Achievement> AchievementReporter::FightAchievements() { return kFight; }
std::span<const Achievement> AchievementReporter::RuinAchievements() { return kRuins; }
std::span<const Achievement> AchievementReporter::TaskAchievements() { return kTasks; }
std::span<const Achievement> AchievementReporter::LevelAchievements() { return kLevels; }
std::span<const Achievement> AchievementReporter::UpgradeCountAchievements() { return kUpgrades; }
std::span<const char* const> AchievementReporter::GhastlySet() { return kGhastlySet; }

// Items takes a reporter in its own constructor, so one of the two is bound before it is fully
// built. This constructor therefore only stores what it is given and calls nothing on it.
AchievementReporter::AchievementReporter(StatsController& stats, ExperienceController& experience, Items& items,
                                         GameServicesClient& client)
    : stats_(stats), experience_(experience), items_(items), client_(&client) {}

// Divides as doubles, since whole-number division would turn 3 of 5 into 0 instead of 60. Values
// past the threshold are capped, so 7 of 5 gives 100 rather than 140; others round to a whole
// percent, with 1 of 3 giving 33. The threshold must not be zero; the tables start at 1.
double AchievementReporter::CounterProgress(int32_t value, int32_t threshold) {
  const double progress = static_cast<double>(value) / static_cast<double>(threshold) * 100.0;
  return progress > 100.0 ? 100.0 : engine::RoundHalfEven(progress);
}

// Sends every row on each call, finished ones included. With 60 fights the first four rows get
// 100, 100, 12 and 1, and the rest get 0.
void AchievementReporter::ReportFamily(std::span<const Achievement> family, int32_t value) {
  for (const Achievement& achievement : family) {
    client_->ReportProgress(achievement.id, CounterProgress(value, achievement.threshold));
  }
}

// The level is reported when it is set, the other three counters when they are added to; any other
// combination sends nothing. The score is the current total from the stats, not the size of the
// change. Achievement progress is not sent from here.
void AchievementReporter::ReportChange(const StatsController::Change& change) {
  using Key = StatsController::Key;
  if (change.key == Key::kLevel && !change.added) {
    client_->ReportScore(GPGSIds::leaderboard_highest_level, stats_.GetLevel());
  } else if (change.added && change.key == Key::kFights) {
    client_->ReportScore(GPGSIds::leaderboard_total_fights, stats_.GetFights());
  } else if (change.added && change.key == Key::kRuins) {
    client_->ReportScore(GPGSIds::leaderboard_total_ruins_discovered, stats_.GetRuinsDiscovered());
  } else if (change.added && change.key == Key::kTasksCompleted) {
    client_->ReportScore(GPGSIds::leaderboard_total_tasks_completed, stats_.GetTasksCompleted());
  }
}

// Each counter is read once, so its leaderboard and its achievement family are given the same
// number.
void AchievementReporter::SyncGameServices() {
  const int32_t fights = stats_.GetFights();
  const int32_t ruins = stats_.GetRuinsDiscovered();
  const int32_t tasks = stats_.GetTasksCompleted();
  const int32_t level = stats_.GetLevel();
  client_->ReportScore(GPGSIds::leaderboard_highest_level, level);
  client_->ReportScore(GPGSIds::leaderboard_total_fights, fights);
  client_->ReportScore(GPGSIds::leaderboard_total_ruins_discovered, ruins);
  client_->ReportScore(GPGSIds::leaderboard_total_tasks_completed, tasks);
  // Experience has no branch in ReportChange and no family, so this class sends its score only
  // here.
  client_->ReportScore(GPGSIds::leaderboard_total_experience, experience_.GetTotalExperience());
  ReportFamily(kFight, fights);
  ReportFamily(kRuins, ruins);
  ReportFamily(kTasks, tasks);
  ReportFamily(kLevels, level);
  ItemsAchievment();
}

// Recounts from the items each time, so it needs no record of earlier upgrades.
void AchievementReporter::ItemsAchievment() {
  ReportFamily(kUpgrades, items_.CountMaxUpgraded());
  GhastlySetAchievment();
}

// The backpack alone counts: an equipped piece does not complete the set.
void AchievementReporter::GhastlySetAchievment() {
  // The first missing piece ends the check with nothing sent, so eight of the nine pieces report
  // no partial progress.
  for (const char* name : kGhastlySet) {
    if (!items_.CheckHaveItem(name, Items::maxUpgrade)) return;
  }
  client_->ReportProgress(GPGSIds::achievement_ghastly_set_100, 100.0);
}

// Completes in one step with no check of its own, so call it only once an upgrade has been made.
void AchievementReporter::UpgradeAchievment() { client_->ReportProgress(GPGSIds::achievement_upgrade_item, 100.0); }

}  // namespace vornak
