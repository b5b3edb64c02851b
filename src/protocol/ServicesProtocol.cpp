/*
 * Pure checks and name conversions with no shared state. The name rules go byte by byte over
 * ASCII, so letters outside it are refused.
 */
#include "protocol/ServicesProtocol.h"

#include <algorithm>

namespace vornak::protocol {

namespace {

// Plain ranges rather than isalnum, whose answer depends on the locale and which is undefined for
// negative char values.
bool Alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool ValidPlayerName(std::string_view name) {
  // The empty test comes first because front() and back() need at least one byte. Spaces inside a
  // name may repeat.
  if (name.empty() || name.size() > kMaxPlayerNameBytes || name.front() == ' ' || name.back() == ' ') return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return Alnum(c) || c == ' ' || c == '-' || c == '_'; });
}

bool ValidSavedGameName(std::string_view name) {
  if (name.empty() || name.size() > kMaxSavedGameNameBytes) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return Alnum(c) || c == '-' || c == '_'; });
}

bool ValidServiceId(std::string_view id) {
  if (id.empty() || id.size() > kMaxServiceIdBytes) return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return Alnum(c) || c == '_' || c == '-' || c == '.'; });
}

// Bytes are counted, not characters: four two-byte UTF-8 letters already reach the minimum of 8.
bool ValidPassword(std::string_view password) {
  return password.size() >= kMinPasswordBytes && password.size() <= kMaxPasswordBytes &&
         password.find('\0') == std::string_view::npos;
}

std::string_view ConflictStrategyName(ConflictStrategy strategy) {
  return strategy == ConflictStrategy::UseLongestPlaytime ? "longest-playtime" : "most-recently-saved";
}

// The spellings must match ConflictStrategyName exactly; other text, a different case included,
// gives nullopt.
std::optional<ConflictStrategy> ConflictStrategyNamed(std::string_view name) {
  if (name == "longest-playtime") return ConflictStrategy::UseLongestPlaytime;
  if (name == "most-recently-saved") return ConflictStrategy::UseMostRecentlySaved;
  return std::nullopt;
}

}  // namespace vornak::protocol
