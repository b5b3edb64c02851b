// Sign-in and sign-out to the game services, the settings page's two buttons that follow it, the
// service pages, and the two repeating timers (progress report, silent cloud save).
#pragma once

#include "engine/Scheduler.h"
#include "online/SignInStatus.h"

namespace vornak {

namespace engine {
class Element;
}
class AchievementReporter;
class CloudSave;
class LocalGameServices;
class MenuController;

class GameServicesSignIn {
 public:
  static constexpr double kSyncPeriod = 60.0;
  static constexpr double kAutoSavePeriod = 300.0;
  static constexpr const char* kRetryMessage = "Failed to login to Google Play. Retrying...";

  GameServicesSignIn(LocalGameServices& client, engine::Scheduler& scheduler, MenuController& menuController,
                     CloudSave& cloudSave, AchievementReporter& achievements);
  // The settings page's buttons; either may be missing from the layout.
  void SetButtons(engine::Element* gameServicesLogin, engine::Element* gameServicesLogout) {
    gameServicesLogin_ = gameServicesLogin;
    gameServicesLogout_ = gameServicesLogout;
  }

  void SignInGameServices(bool silent);
  void GameServicesLogout();
  void RefreshGameServicesButton();
  void SyncGameServices();
  void SilentAutoSave();
  void ShowAchievements();
  void ShowLeaderboards();

  bool TimersScheduled() const { return syncTimer_ != 0; }

 private:
  void OnSignedIn(SignInStatus status);

  LocalGameServices& client_;
  engine::Scheduler& scheduler_;
  MenuController& menuController_;
  CloudSave& cloudSave_;
  AchievementReporter& achievements_;
  engine::Element* gameServicesLogin_ = nullptr;
  engine::Element* gameServicesLogout_ = nullptr;
  engine::TimerHandle syncTimer_ = 0;
  engine::TimerHandle autoSaveTimer_ = 0;
};

}  // namespace vornak
