// Our own game-services platform: player profiles in a cloud folder outside the save folder, each
// with its saved games, achievement progress and best scores. Every answer is delivered on the
// main thread on a later frame, never inside the request.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/SavedGameStatus.h"
#include "online/SignInStatus.h"
#include "services/GameServicesClient.h"

namespace vornak {

namespace engine {
class DebugLog;
class Scheduler;
}  // namespace engine

class LocalGameServices final : public GameServicesClient {
 public:
  struct Profile {
    std::string id;  // the folder's name, derived from the name, never the player's text itself
    std::string name;
  };

  // An opened saved game, as the open answer hands it out.
  struct SavedGame {
    std::string profileId;
    std::string name;
    double playedSeconds = 0.0;
    bool isOpen = false;
  };

  enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
  enum class ConflictResolutionStrategy { UseLongestPlaytime, UseMostRecentlySaved };

  // Shows our sign-in page; the page calls `done` once with the chosen profile's id, or nullopt
  // when the player cancels.
  using SignInPrompt = std::function<void(std::function<void(std::optional<std::string>)> done)>;

  static constexpr double kAchievementUnlocked = 100.0;
  static constexpr size_t kMaxProfileNameBytes = 24;

  LocalGameServices(engine::Scheduler& scheduler, engine::DebugLog& log, std::filesystem::path folder);

  // $XDG_DATA_HOME/vornak-cloud, else ~/.local/share/vornak-cloud; a relative XDG_DATA_HOME is
  // ignored, as the convention asks.
  static std::filesystem::path DefaultFolder();
  static std::filesystem::path DefaultFolder(const char* xdgDataHome, const char* home);
  const std::filesystem::path& Folder() const { return folder_; }

  void SetSignInPrompt(SignInPrompt prompt) { prompt_ = std::move(prompt); }
  void SetPages(std::function<void()> achievements, std::function<void()> leaderboards);

  // Configuration and activation: nothing to set up locally, and a repeat is harmless.
  void Activate() { activated_ = true; }
  bool Activated() const { return activated_; }

  void ReportScore(std::string_view leaderboardId, int64_t score) override;
  void ReportProgress(std::string_view achievementId, double progress) override;
  bool IsAuthenticated() const override { return current_.has_value(); }

  void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> answer);
  // Signed out at once; the remembered profile is forgotten.
  void SignOut();
  void ShowAchievementsUI();
  void ShowLeaderboardUI();

  // Profiles. A name is 1 to 24 bytes of letters, digits, spaces, '-' and '_', not starting or
  // ending with a space; nullopt when it is not, or when the profile exists already.
  static bool ValidProfileName(std::string_view name);
  std::vector<Profile> Profiles() const;
  std::optional<Profile> CreateProfile(std::string_view name);
  std::optional<Profile> CurrentProfile() const;
  std::optional<std::filesystem::path> CurrentProfileFolder() const;
  // The signed-in profile's numbers (empty when signed out).
  std::map<std::string, double> AchievementProgress() const;
  std::map<std::string, int64_t> LeaderboardScores() const;

  // Saved games of the signed-in profile. A name is 1 to 100 letters, digits, '-' or '_'.
  void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                           ConflictResolutionStrategy strategy,
                                           std::function<void(SavedGameStatus, SavedGame)> answer);
  // The bytes are absent when nothing was ever committed.
  void ReadBinaryData(const SavedGame& game, std::function<void(SavedGameStatus, std::optional<std::string>)> answer);
  // The metadata change is empty: the played time stays as it was.
  void CommitUpdate(const SavedGame& game, std::string bytes, std::function<void(SavedGameStatus, SavedGame)> answer);

 private:
  void Deliver(std::function<void()> answer);
  void SignInTo(const std::string& profileId);
  std::optional<std::string> RememberedProfile() const;
  bool ProfileExists(const std::string& id) const;
  std::filesystem::path ProfileFolder(const std::string& id) const;
  // A JSON object file of the signed-in profile; an unreadable one is set aside and reads empty.
  std::optional<std::string> ReadProfileFile(const std::string& file) const;
  void WriteProfileFile(const std::string& file, const std::string& content) const;
  bool UsableSavedGame(const SavedGame& game) const;

  engine::Scheduler& scheduler_;
  engine::DebugLog& log_;
  std::filesystem::path folder_;
  SignInPrompt prompt_;
  std::function<void()> showAchievements_;
  std::function<void()> showLeaderboards_;
  std::optional<std::string> current_;
  bool activated_ = false;
  bool promptDeclined_ = false;
};

}  // namespace vornak
