// The game services' identifiers: one per leaderboard and one per achievement, as the profiles
// store them.
#pragma once

namespace vornak {

// Each constant is a plain C string that converts to the string_view leaderboardId of
// GameServicesClient::ReportScore, so a caller can pass it as it stands. Renaming a constant
// touches only the code that uses it, while changing its text makes it a different id and parts it
// from whatever was stored under the old one. Static constexpr members are implicitly inline, so
// they need neither an instance nor a definition in a .cpp file.
struct LeaderboardIds {
  static constexpr const char* kHighestLevel = "vornak.leaderboard.highest_level";
  static constexpr const char* kTotalFights = "vornak.leaderboard.total_fights";
  static constexpr const char* kTotalRuinsDiscovered = "vornak.leaderboard.total_ruins_discovered";
  static constexpr const char* kTotalTasksCompleted = "vornak.leaderboard.total_tasks_completed";
  // ReportScore takes an int64_t, which also holds the player's Experience, a 64-bit field in
  // PlayerFields.h, without narrowing.
  static constexpr const char* kTotalExperience = "vornak.leaderboard.total_experience";
};

// These ids go to GameServicesClient::ReportProgress, which takes the progress as a separate
// double. The numbers in the names are text only: nothing here offers a threshold to compute with,
// so the caller has to pair, say, a count of 50 with kFight50Times itself. Compare ids through
// string_view, since == on two const char* compares addresses and not the text.
struct AchievementIds {
  static constexpr const char* kOnlineVersion = "vornak.achievement.online_version";
  static constexpr const char* kUpgradeItem = "vornak.achievement.upgrade_item";
  static constexpr const char* kFight5Times = "vornak.achievement.fight_5_times";
  static constexpr const char* kFight50Times = "vornak.achievement.fight_50_times";
  static constexpr const char* kFight500Times = "vornak.achievement.fight_500_times";
  static constexpr const char* kFight5000Times = "vornak.achievement.fight_5000_times";
  static constexpr const char* kFight50000Times = "vornak.achievement.fight_50000_times";
  static constexpr const char* kFight500000Times = "vornak.achievement.fight_500000_times";
  // The fight steps grow tenfold from 5 to 500000, but this last one only doubles, so the series
  // cannot be generated by multiplying by ten.
  static constexpr const char* kFight1000000Times = "vornak.achievement.fight_1000000_times";
  // Singular "ruin" in the text, as with "task" and "item" for a count of 1 below; an id pasted
  // together from a count and a plural word would miss these.
  static constexpr const char* kDiscover1Ruin = "vornak.achievement.discover_1_ruin";
  static constexpr const char* kDiscover5Ruins = "vornak.achievement.discover_5_ruins";
  static constexpr const char* kDiscover15Ruins = "vornak.achievement.discover_15_ruins";
  static constexpr const char* kDiscover30Ruins = "vornak.achievement.discover_30_ruins";
  static constexpr const char* kDiscover50Ruins = "vornak.achievement.discover_50_ruins";
  static constexpr const char* kDiscover100Ruins = "vornak.achievement.discover_100_ruins";
  static constexpr const char* kDiscover250Ruins = "vornak.achievement.discover_250_ruins";
  static constexpr const char* kDiscover500Ruins = "vornak.achievement.discover_500_ruins";
  static constexpr const char* kDiscover1000Ruins = "vornak.achievement.discover_1000_ruins";
  static constexpr const char* kComplete1Task = "vornak.achievement.complete_1_task";
  static constexpr const char* kComplete2Tasks = "vornak.achievement.complete_2_tasks";
  static constexpr const char* kComplete3Tasks = "vornak.achievement.complete_3_tasks";
  static constexpr const char* kComplete5Tasks = "vornak.achievement.complete_5_tasks";
  static constexpr const char* kComplete10Tasks = "vornak.achievement.complete_10_tasks";
  static constexpr const char* kComplete25Tasks = "vornak.achievement.complete_25_tasks";
  static constexpr const char* kComplete50Tasks = "vornak.achievement.complete_50_tasks";
  static constexpr const char* kComplete100Tasks = "vornak.achievement.complete_100_tasks";
  static constexpr const char* kComplete500Tasks = "vornak.achievement.complete_500_tasks";
  static constexpr const char* kComplete1000Tasks = "vornak.achievement.complete_1000_tasks";
  static constexpr const char* kComplete3333Tasks = "vornak.achievement.complete_3333_tasks";
  static constexpr const char* kLevel2 = "vornak.achievement.level_2";
  static constexpr const char* kLevel5 = "vornak.achievement.level_5";
  static constexpr const char* kLevel15 = "vornak.achievement.level_15";
  static constexpr const char* kLevel50 = "vornak.achievement.level_50";
  static constexpr const char* kLevel100 = "vornak.achievement.level_100";
  static constexpr const char* kLevel250 = "vornak.achievement.level_250";
  // From here the level steps are an even 500 apart, up to 3000; the ones before it are irregular.
  static constexpr const char* kLevel500 = "vornak.achievement.level_500";
  static constexpr const char* kLevel1000 = "vornak.achievement.level_1000";
  static constexpr const char* kLevel1500 = "vornak.achievement.level_1500";
  static constexpr const char* kLevel2000 = "vornak.achievement.level_2000";
  static constexpr const char* kLevel2500 = "vornak.achievement.level_2500";
  static constexpr const char* kLevel3000 = "vornak.achievement.level_3000";
  // Two numbers in one id: the first is the count of items and varies from 1 to 50, while the
  // closing 100 stays the same throughout the group.
  static constexpr const char* kUpgrade1ItemTo100 = "vornak.achievement.upgrade_1_item_to_100";
  static constexpr const char* kUpgrade2ItemsTo100 = "vornak.achievement.upgrade_2_items_to_100";
  static constexpr const char* kUpgrade3ItemsTo100 = "vornak.achievement.upgrade_3_items_to_100";
  static constexpr const char* kUpgrade5ItemsTo100 = "vornak.achievement.upgrade_5_items_to_100";
  static constexpr const char* kUpgrade10ItemsTo100 = "vornak.achievement.upgrade_10_items_to_100";
  static constexpr const char* kUpgrade25ItemsTo100 = "vornak.achievement.upgrade_25_items_to_100";
  static constexpr const char* kUpgrade50ItemsTo100 = "vornak.achievement.upgrade_50_items_to_100";
  static constexpr const char* kGhastlySet100 = "vornak.achievement.ghastly_set_100";
};

}  // namespace vornak
