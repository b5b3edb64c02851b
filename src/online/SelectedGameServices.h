// The platform the player chose on the sign-in page, kept in the store: this computer (the
// default) or a server. Everything the game asks goes to that one; choosing one signs out of the
// other, so only one is ever signed in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "online/GameServicesPlatform.h"
#include "online/RemoteGameServices.h"

namespace vornak {

namespace engine {
class PreferenceStore;
}

class SelectedGameServices final : public GameServicesPlatform {
 public:
  enum class Choice { ThisComputer, Server };
  static constexpr const char* kChoiceKey = "ServicesPlatform";
  static constexpr int kLeadersShown = 3;  // players shown under each board on a server

  SelectedGameServices(LocalGameServices& local, RemoteGameServices& remote, engine::PreferenceStore& store);
  // The service pages, shown for the server's player (the local platform shows its own).
  void SetPages(std::function<void()> achievements, std::function<void()> leaderboards);

  Choice Chosen() const;
  // "local" or "server", as the console shows it.
  std::string ChosenName() const;
  void Choose(Choice choice);

  void Activate() override;
  void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> answer) override;
  void SignOut() override;
  bool IsAuthenticated() const override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;
  void ReportScore(std::string_view leaderboardId, int64_t score) override;
  void ReportProgress(std::string_view achievementId, double progress) override;
  void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                           ConflictResolutionStrategy strategy,
                                           std::function<void(SavedGameStatus, SavedGame)> answer) override;
  void ReadBinaryData(const SavedGame& game,
                      std::function<void(SavedGameStatus, std::optional<std::string>)> answer) override;
  void CommitUpdate(const SavedGame& game, std::string bytes,
                    std::function<void(SavedGameStatus, SavedGame)> answer) override;
  std::map<std::string, double> AchievementProgress() const override;
  std::map<std::string, int64_t> LeaderboardScores() const override;
  // The signed-in player's name on either platform ("" when signed out).
  std::string PlayerName() const;

 private:
  LocalGameServices& local_;
  RemoteGameServices& remote_;
  engine::PreferenceStore& store_;
  std::function<void()> showAchievements_;
  std::function<void()> showLeaderboards_;
};

}  // namespace vornak
