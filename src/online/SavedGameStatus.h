// The answer codes of the saved-game requests, and the names the player is shown for them.
#pragma once

#include <cstdint>
#include <string>

namespace vornak {

enum class SavedGameStatus : int32_t {
  Success = 1,
  TimeoutError = -1,
  InternalError = -2,
  AuthenticationError = -3,
  BadInputError = -4,
};

// The failure's name; a code outside the list is shown as its decimal number.
inline std::string SavedGameStatusName(SavedGameStatus status) {
  switch (status) {
    case SavedGameStatus::Success:
      return "Success";
    case SavedGameStatus::TimeoutError:
      return "TimeoutError";
    case SavedGameStatus::InternalError:
      return "InternalError";
    case SavedGameStatus::AuthenticationError:
      return "AuthenticationError";
    case SavedGameStatus::BadInputError:
      return "BadInputError";
  }
  return std::to_string(static_cast<int32_t>(status));
}

}  // namespace vornak
