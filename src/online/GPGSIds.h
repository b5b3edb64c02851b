// Identifiers of the game-services leaderboards (and, with the online services, achievements).
#pragma once

namespace vornak {

// Holds the identifier strings that name each leaderboard and achievement to the game services.
// Each value is "vornak.", then "achievement." or "leaderboard.", then the rest of the constant's
// own name, so achievement_level_50 is "vornak.achievement.level_50". The constants are plain
// pointers to literals that live for the whole run: they can be stored in static tables without
// copying, but must be compared by content, since equal text elsewhere may have another address. A
// changed string names a different entry to the service, and the compiler cannot notice it.
struct GPGSIds {
  static constexpr const char* achievement_online_version = "vornak.achievement.online_version";
  static constexpr const char* achievement_upgrade_item = "vornak.achievement.upgrade_item";
  // The leaderboards take a raw number, where the achievements take a percentage such as
  // CounterProgress returns; the two kinds of identifier have the same C++ type, so mixing them up
  // still compiles.
  static constexpr const char* leaderboard_highest_level = "vornak.leaderboard.highest_level";
  static constexpr const char* leaderboard_total_fights = "vornak.leaderboard.total_fights";
  static constexpr const char* leaderboard_total_ruins_discovered = "vornak.leaderboard.total_ruins_discovered";
  static constexpr const char* leaderboard_total_tasks_completed = "vornak.leaderboard.total_tasks_completed";
  static constexpr const char* leaderboard_total_experience = "vornak.leaderboard.total_experience";
  // The steps grow tenfold from 5 to 500000, but the last one only doubles to 1000000, so the
  // counts cannot be computed from a position in the list. With the named counts as thresholds, 27
  // fights give CounterProgress 100 for the first, 54 for the second and 5 for the third, rounded
  // from 5.4.
  static constexpr const char* achievement_fight_5_times = "vornak.achievement.fight_5_times";
  static constexpr const char* achievement_fight_50_times = "vornak.achievement.fight_50_times";
  static constexpr const char* achievement_fight_500_times = "vornak.achievement.fight_500_times";
  static constexpr const char* achievement_fight_5000_times = "vornak.achievement.fight_5000_times";
  static constexpr const char* achievement_fight_50000_times = "vornak.achievement.fight_50000_times";
  static constexpr const char* achievement_fight_500000_times = "vornak.achievement.fight_500000_times";
  static constexpr const char* achievement_fight_1000000_times = "vornak.achievement.fight_1000000_times";
  // The first name has the singular "ruin" and the later ones "ruins", so an identifier built from
  // a number and a fixed ending would miss this one.
  static constexpr const char* achievement_discover_1_ruin = "vornak.achievement.discover_1_ruin";
  static constexpr const char* achievement_discover_5_ruins = "vornak.achievement.discover_5_ruins";
  static constexpr const char* achievement_discover_15_ruins = "vornak.achievement.discover_15_ruins";
  static constexpr const char* achievement_discover_30_ruins = "vornak.achievement.discover_30_ruins";
  static constexpr const char* achievement_discover_50_ruins = "vornak.achievement.discover_50_ruins";
  static constexpr const char* achievement_discover_100_ruins = "vornak.achievement.discover_100_ruins";
  static constexpr const char* achievement_discover_250_ruins = "vornak.achievement.discover_250_ruins";
  static constexpr const char* achievement_discover_500_ruins = "vornak.achievement.discover_500_ruins";
  static constexpr const char* achievement_discover_1000_ruins = "vornak.achievement.discover_1000_ruins";
  // The singular "task" appears only at 1. The steps are uneven up to 3333; with that as the
  // threshold, 1000 completed tasks give 30 percent.
  static constexpr const char* achievement_complete_1_task = "vornak.achievement.complete_1_task";
  static constexpr const char* achievement_complete_2_tasks = "vornak.achievement.complete_2_tasks";
  static constexpr const char* achievement_complete_3_tasks = "vornak.achievement.complete_3_tasks";
  static constexpr const char* achievement_complete_5_tasks = "vornak.achievement.complete_5_tasks";
  static constexpr const char* achievement_complete_10_tasks = "vornak.achievement.complete_10_tasks";
  static constexpr const char* achievement_complete_25_tasks = "vornak.achievement.complete_25_tasks";
  static constexpr const char* achievement_complete_50_tasks = "vornak.achievement.complete_50_tasks";
  static constexpr const char* achievement_complete_100_tasks = "vornak.achievement.complete_100_tasks";
  static constexpr const char* achievement_complete_500_tasks = "vornak.achievement.complete_500_tasks";
  static constexpr const char* achievement_complete_1000_tasks = "vornak.achievement.complete_1000_tasks";
  static constexpr const char* achievement_complete_3333_tasks = "vornak.achievement.complete_3333_tasks";
  // These start at 2. With the named level as threshold, a player at level 1 already stands at 50
  // percent of the first one, and at 0 for level_3000, where 0.03 rounds down.
  static constexpr const char* achievement_level_2 = "vornak.achievement.level_2";
  static constexpr const char* achievement_level_5 = "vornak.achievement.level_5";
  static constexpr const char* achievement_level_15 = "vornak.achievement.level_15";
  static constexpr const char* achievement_level_50 = "vornak.achievement.level_50";
  static constexpr const char* achievement_level_100 = "vornak.achievement.level_100";
  static constexpr const char* achievement_level_250 = "vornak.achievement.level_250";
  static constexpr const char* achievement_level_500 = "vornak.achievement.level_500";
  static constexpr const char* achievement_level_1000 = "vornak.achievement.level_1000";
  static constexpr const char* achievement_level_1500 = "vornak.achievement.level_1500";
  static constexpr const char* achievement_level_2000 = "vornak.achievement.level_2000";
  static constexpr const char* achievement_level_2500 = "vornak.achievement.level_2500";
  static constexpr const char* achievement_level_3000 = "vornak.achievement.level_3000";
  // Two numbers stand in these names: the first is the count of items and changes from entry to
  // entry, the 100 stays the same. The singular "item" is used only for 1.
  static constexpr const char* achievement_upgrade_1_item_to_100 = "vornak.achievement.upgrade_1_item_to_100";
  static constexpr const char* achievement_upgrade_2_items_to_100 = "vornak.achievement.upgrade_2_items_to_100";
  static constexpr const char* achievement_upgrade_3_items_to_100 = "vornak.achievement.upgrade_3_items_to_100";
  static constexpr const char* achievement_upgrade_5_items_to_100 = "vornak.achievement.upgrade_5_items_to_100";
  static constexpr const char* achievement_upgrade_10_items_to_100 = "vornak.achievement.upgrade_10_items_to_100";
  static constexpr const char* achievement_upgrade_25_items_to_100 = "vornak.achievement.upgrade_25_items_to_100";
  static constexpr const char* achievement_upgrade_50_items_to_100 = "vornak.achievement.upgrade_50_items_to_100";
  // This one has no count of its own in the name, so it stands outside the stepped families above.
  static constexpr const char* achievement_ghastly_set_100 = "vornak.achievement.ghastly_set_100";
};

}  // namespace vornak
