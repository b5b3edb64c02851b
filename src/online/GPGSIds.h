// Identifiers of the game-services leaderboards (and, with the online services, achievements).
#pragma once

namespace vornak {

struct GPGSIds {
  static constexpr const char* achievement_online_version = "vornak.achievement.online_version";
  static constexpr const char* achievement_upgrade_item = "vornak.achievement.upgrade_item";
  static constexpr const char* leaderboard_highest_level = "vornak.leaderboard.highest_level";
  static constexpr const char* leaderboard_total_fights = "vornak.leaderboard.total_fights";
  static constexpr const char* leaderboard_total_ruins_discovered = "vornak.leaderboard.total_ruins_discovered";
  static constexpr const char* leaderboard_total_tasks_completed = "vornak.leaderboard.total_tasks_completed";
  static constexpr const char* leaderboard_total_experience = "vornak.leaderboard.total_experience";
};

}  // namespace vornak
