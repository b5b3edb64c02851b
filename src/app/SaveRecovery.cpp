#include "app/SaveRecovery.h"

#include <utility>

#include "engine/DebugLog.h"
#include "engine/StorageError.h"
#include "engine/widgets/Label.h"
#include "game/GameManager.h"
#include "items/Items.h"
#include "services/Localisation.h"
#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"
#include "ui/MenuController.h"

namespace vornak {

SaveRecovery::SaveRecovery(Services services, std::optional<std::filesystem::path> storeSetAside)
    : services_(services), storeSetAside_(std::move(storeSetAside)) {
  // The close button's label follows the language like every label; the offer's texts do too.
  services_.localisation.languageChanged.Connect([this] {
    if (offered_) ShowOffer();
  });
}

void SaveRecovery::AfterLoad() {
  const bool unreadable = storeSetAside_.has_value() || !services_.items.UnreadableFiles().empty();
  if (!unreadable) {
    backingUp_ = services_.backups.Available();
    if (!backingUp_) return;
    TakeBackup("start");
    periodic_ = services_.scheduler.InvokeRepeating(backupInterval, backupInterval, [this] { TakeBackup("play"); });
    return;
  }
  Localisation& text = services_.localisation;
  offered_ = services_.backups.Newest();
  if (!offered_) {
    StartNewGame();
    services_.menuController.ShowInfoPopup(text.Get("SAVE_UNREADABLE_NEW_GAME"));
    return;
  }
  // The new store does not know the player's language yet; the backup does.
  if (storeSetAside_) {
    if (auto language = services_.backups.StoredText(offered_->generation, text.LanguageEntry())) {
      try {
        const std::string name = EncryptorDecryptor::EncryptDecrypt(false, *language);
        if (text.HasLanguage(name) && name != text.GetCurrentLanguage()) text.SetCurrentLanguage(name);
      } catch (const FormatError&) {
      }
    }
  }
  ShowOffer();
}

void SaveRecovery::ShowOffer() {
  Localisation& text = services_.localisation;
  services_.menuController.ShowDialog(text.Format("SAVE_UNREADABLE_RESTORE", {offered_->taken.Format()}),
                                      text.Get("SAVE_RESTORE"), [this] { AcceptRestore(); });
  services_.dialogCloseText.SetText(text.Get("SAVE_START_ANEW"));
}

bool SaveRecovery::AcceptRestore() {
  if (!offered_) return false;
  const SaveBackups::Backup backup = *std::exchange(offered_, std::nullopt);
  services_.dialogCloseText.SetText(services_.localisation.Get("CLOSE"));
  services_.menuController.HideDialogPopup();
  Localisation& text = services_.localisation;
  try {
    services_.backups.Restore(backup.generation);
  } catch (const engine::StorageError& error) {
    services_.log.LogError(std::string("the backup could not be restored: ") + error.what());
    StartNewGame();
    services_.menuController.ShowInfoPopup(text.Format("SAVE_RESTORE_FAILED", {std::string(error.what())}));
    return false;
  }
  services_.items.ReloadFiles();
  services_.showSettings();  // the healing controls show the restored settings
  services_.gameManager.RefreshBars();
  services_.menuController.ShowInfoPopup(text.Format("SAVE_RESTORED", {backup.taken.Format()}));
  // The save is a good one again: from here on it is backed up as usual.
  backingUp_ = services_.backups.Available();
  if (backingUp_)
    periodic_ = services_.scheduler.InvokeRepeating(backupInterval, backupInterval, [this] { TakeBackup("play"); });
  return true;
}

void SaveRecovery::DialogClosed() {
  if (!offered_) return;
  offered_.reset();
  services_.dialogCloseText.SetText(services_.localisation.Get("CLOSE"));
  StartNewGame();
}

void SaveRecovery::CommitFailed(const std::string& why) {
  const std::string reason = ReasonFor(why);
  // Every step of a timer fails alike on a full disk: the log says it when the reason changes.
  if (reason != lastFailure_) services_.log.LogError("an action was undone because it could not be saved: " + why);
  lastFailure_ = reason;
  if (handlingFailure_) return;
  handlingFailure_ = true;
  services_.menuController.HideDialogPopup();
  services_.gameManager.RefreshBars();
  if (!toldCommitFailure_) {
    toldCommitFailure_ = true;
    services_.menuController.ShowInfoPopup(services_.localisation.Format("SAVE_FAILED", {lastFailure_}));
  }
  handlingFailure_ = false;
}

std::string SaveRecovery::ReasonFor(const std::string& why) const {
  auto says = [&why](const char* words) { return why.find(words) != std::string::npos; };
  if (says("disk is full") || says("No space left")) return services_.localisation.Get("SAVE_REASON_DISK_FULL");
  if (says("readonly") || says("read-only") || says("Read-only") || says("Permission denied"))
    return services_.localisation.Get("SAVE_REASON_READ_ONLY");
  return why;
}

void SaveRecovery::StartNewGame() {
  // Numbers that start over with the items of the old game would not match: the readable files
  // are kept aside as well, and both lists start empty.
  if (!storeSetAside_) return;
  try {
    services_.items.StartEmpty("unmatched");
  } catch (const engine::StorageError& error) {
    services_.log.LogError(std::string("the inventory files of the unreadable save stay in place: ") + error.what());
  }
  services_.gameManager.RefreshBars();
}

void SaveRecovery::TakeBackup(const char* reason) {
  try {
    services_.backups.TakeBackup(reason);
  } catch (const engine::StorageError& error) {
    // The save itself is untouched; the older generations stay.
    services_.log.LogError(std::string("no backup of the save was taken: ") + error.what());
  }
}

}  // namespace vornak
