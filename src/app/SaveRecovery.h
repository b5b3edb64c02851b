// What the game does about its save beyond writing it: after a start that read the save it takes
// a backup, and another every 30 minutes of play; when the store or an inventory file could not be
// read it tells the player and offers the newest backup ("Restore" / "Start anew"), and takes no
// backup in that run, so a new game never pushes the good generations out.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/SaveBackups.h"
#include "engine/Scheduler.h"

namespace vornak {

namespace engine {
class DebugLog;
class Label;
}  // namespace engine
class GameManager;
class Items;
class Localisation;
class MenuController;

class SaveRecovery {
 public:
  static constexpr double backupInterval = 30 * 60;

  struct Services {
    SaveBackups& backups;
    Items& items;
    // Shows the stored settings again (the healing controls) after the store was replaced.
    std::function<void()> showSettings;
    GameManager& gameManager;
    MenuController& menuController;
    Localisation& localisation;
    engine::Scheduler& scheduler;
    engine::DebugLog& log;
    engine::Label& dialogCloseText;  // the dialog's second button, "Start anew" while a restore is offered
  };

  // `storeSetAside`: where the preference store found at start was kept because it was unreadable.
  SaveRecovery(Services services, std::optional<std::filesystem::path> storeSetAside);

  // Called once both inventory files have been read at start.
  void AfterLoad();
  // The backup the popup offers, while it does.
  const std::optional<SaveBackups::Backup>& Offered() const { return offered_; }
  // The popup's "Restore": brings the offered backup back. False (and a popup saying why) when it
  // cannot be read.
  bool AcceptRestore();
  // The dialog was closed: while a restore was offered, that is "Start anew".
  void DialogClosed();
  // A commit failed and its action has been rolled back: the dialog it came from is closed, the
  // numbers shown again as they are, and the first time in a run the player is told why.
  void CommitFailed(const std::string& why);
  // The reason in the player's words: a full disk, a folder that cannot be written, or the error.
  std::string ReasonFor(const std::string& why) const;
  // The last commit failure in the player's words (empty when none failed in this run).
  const std::string& LastFailure() const { return lastFailure_; }
  // Backups this run makes: none after a start that could not read the save, until a restore.
  bool BackingUp() const { return backingUp_; }

 private:
  void StartNewGame();
  void ShowOffer();
  void TakeBackup(const char* reason);

  Services services_;
  std::optional<std::filesystem::path> storeSetAside_;
  std::optional<SaveBackups::Backup> offered_;
  bool backingUp_ = false;
  bool toldCommitFailure_ = false;
  bool handlingFailure_ = false;  // what it does may write, and that write may fail too
  std::string lastFailure_;
  engine::TimerHandle periodic_;
};

}  // namespace vornak
