// What the game asks of the game-services client: scores, achievement progress and whether a
// player is signed in. Outcomes are ignored by the game.
#pragma once

#include <cstdint>
#include <string_view>

namespace vornak {

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual void ReportScore(std::string_view leaderboardId, int64_t score) = 0;
  virtual void ReportProgress(std::string_view achievementId, double progress) = 0;
  virtual bool IsAuthenticated() const = 0;
};

// No account: every report is dropped. Used until a player signs in to a profile.
class OfflineGameServicesClient final : public GameServicesClient {
 public:
  void ReportScore(std::string_view, int64_t) override {}
  void ReportProgress(std::string_view, double) override {}
  bool IsAuthenticated() const override { return false; }
};

}  // namespace vornak
