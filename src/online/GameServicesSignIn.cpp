/*
 * Signs the player in and keeps the services up to date afterwards. A successful sign-in loads the
 * cloud copy, reports the counters and switches the buttons; two repeating timers then report and
 * save again. The timers also run while nobody is signed in, because each tick checks
 * authentication and does nothing without it.
 */
#include "online/GameServicesSignIn.h"

#include "engine/widgets/Element.h"
#include "online/CloudSave.h"
#include "online/LocalGameServices.h"
#include "services/AchievementReporter.h"
#include "ui/MenuController.h"

namespace vornak {

GameServicesSignIn::GameServicesSignIn(LocalGameServices& client, engine::Scheduler& scheduler,
                                       MenuController& menuController, CloudSave& cloudSave,
                                       AchievementReporter& achievements)
    : client_(client),
      scheduler_(scheduler),
      menuController_(menuController),
      cloudSave_(cloudSave),
      achievements_(achievements) {}

void GameServicesSignIn::SignInGameServices(bool silent) {
  client_.Activate();
  client_.Authenticate(silent ? SignInInteractivity::CanPromptOnce : SignInInteractivity::CanPromptAlways,
                       [this](SignInStatus status) { OnSignedIn(status); });
  // One pair per run: a pair per call would multiply the reports and saves with every sign-in.
  if (syncTimer_ != 0) return;
  syncTimer_ = scheduler_.InvokeRepeating(kSyncPeriod, kSyncPeriod, [this] { SyncGameServices(); });
  autoSaveTimer_ = scheduler_.InvokeRepeating(kAutoSavePeriod, kAutoSavePeriod, [this] { SilentAutoSave(); });
}

void GameServicesSignIn::OnSignedIn(SignInStatus status) {
  if (status != SignInStatus::Success) return;
  // Unforced, so a missing or older cloud copy stays silent and only a better one brings up the
  // dialog.
  cloudSave_.LoadGameFromCloud(false);
  SyncGameServices();
  RefreshGameServicesButton();
}

void GameServicesSignIn::GameServicesLogout() {
  if (!client_.IsAuthenticated()) return;
  client_.SignOut();
  RefreshGameServicesButton();
}

void GameServicesSignIn::RefreshGameServicesButton() {
  const bool signedIn = client_.IsAuthenticated();
  // Either button may be unset, and is then skipped; otherwise exactly one of the two is shown.
  if (gameServicesLogin_) gameServicesLogin_->SetActive(!signedIn);
  if (gameServicesLogout_) gameServicesLogout_->SetActive(signedIn);
}

void GameServicesSignIn::SyncGameServices() {
  if (client_.IsAuthenticated()) achievements_.SyncGameServices();
}

void GameServicesSignIn::SilentAutoSave() { cloudSave_.SaveGameToCloud(false); }

void GameServicesSignIn::ShowAchievements() {
  if (client_.IsAuthenticated()) {
    client_.ShowAchievementsUI();
    return;
  }
  // The page does not open by itself after this sign-in; the player has to press again, which the
  // popup's message is for.
  SignInGameServices(false);
  menuController_.ShowInfoPopup(kRetryMessage);
}

void GameServicesSignIn::ShowLeaderboards() {
  if (client_.IsAuthenticated()) {
    client_.ShowLeaderboardUI();
    return;
  }
  SignInGameServices(false);
  menuController_.ShowInfoPopup(kRetryMessage);
}

}  // namespace vornak
