// What the game and the game-services server agree on: the rules for player names, saved-game
// names and achievement or leaderboard ids, the limits, and the conflict strategies of saved games.
// Both sides check with these same functions, so a name one accepts the other accepts too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornak::protocol {

constexpr size_t kMaxPlayerNameBytes = 24;
constexpr size_t kMinPasswordBytes = 8;
constexpr size_t kMaxPasswordBytes = 128;
constexpr size_t kMaxSavedGameNameBytes = 100;
constexpr size_t kMaxServiceIdBytes = 64;
constexpr size_t kMaxMessageBytes = 1000;
constexpr double kAchievementUnlocked = 100.0;

// 1 to 24 bytes of letters, digits, spaces, '-' and '_', not starting or ending with a space.
bool ValidPlayerName(std::string_view name);
// 1 to 100 letters, digits, '-' or '_'.
bool ValidSavedGameName(std::string_view name);
// An achievement or leaderboard id: 1 to 64 letters, digits, '_', '-' or '.'.
bool ValidServiceId(std::string_view id);
// Any bytes but the NUL, 8 to 128 of them.
bool ValidPassword(std::string_view password);

// How opening a saved game settles between versions committed from two places at once.
enum class ConflictStrategy { UseLongestPlaytime, UseMostRecentlySaved };
std::string_view ConflictStrategyName(ConflictStrategy strategy);
std::optional<ConflictStrategy> ConflictStrategyNamed(std::string_view name);

}  // namespace vornak::protocol
