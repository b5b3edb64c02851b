// A game-services client that remembers every report, for tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/GameServiceIds.h"
#include "services/GameServicesClient.h"

namespace vornak::test {

// Appends reports in the order of the calls, repeats included, so a test can compare the whole
// list. The ids are copied into strings because a string_view need not outlive the call.
class RecordingGameServices final : public GameServicesClient {
 public:
  void ReportScore(std::string_view leaderboardId, int64_t score) override {
    scores.emplace_back(std::string(leaderboardId), score);
  }
  void ReportProgress(std::string_view achievementId, double progress) override {
    progress_.emplace_back(std::string(achievementId), progress);
  }
  // A test chooses the answer through the public flag; reports are recorded whatever it says.
  bool IsAuthenticated() const override { return authenticated; }

  std::vector<std::pair<std::string, int64_t>> scores;
  std::vector<std::pair<std::string, double>> progress_;
  bool authenticated = false;
};

}  // namespace vornak::test
