// The whole game-services platform as sign-in, the service pages and the cloud save use it,
// whichever one the player chose: this computer's profiles or a vornak-services server.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "online/LocalGameServices.h"
#include "online/SavedGameStatus.h"
#include "online/SignInStatus.h"
#include "services/GameServicesClient.h"

namespace vornak {

class GameServicesPlatform : public GameServicesClient {
 public:
  using SavedGame = LocalGameServices::SavedGame;
  using DataSource = LocalGameServices::DataSource;
  using ConflictResolutionStrategy = LocalGameServices::ConflictResolutionStrategy;

  virtual void Activate() = 0;
  virtual void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> answer) = 0;
  virtual void SignOut() = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                                   ConflictResolutionStrategy strategy,
                                                   std::function<void(SavedGameStatus, SavedGame)> answer) = 0;
  virtual void ReadBinaryData(const SavedGame& game,
                              std::function<void(SavedGameStatus, std::optional<std::string>)> answer) = 0;
  virtual void CommitUpdate(const SavedGame& game, std::string bytes,
                            std::function<void(SavedGameStatus, SavedGame)> answer) = 0;
  // The signed-in player's kept progress and best scores.
  virtual std::map<std::string, double> AchievementProgress() const = 0;
  virtual std::map<std::string, int64_t> LeaderboardScores() const = 0;
};

}  // namespace vornak
