/*
 * Connects the buttons of the settings page to SaveTransfer and turns its outcomes into log lines
 * and popups. An export writes straight into the documents folder. An import goes from the list
 * through a confirming dialog to ImportSave, which, once the save has been replaced, has the game
 * reload what it holds in memory. The rows on screen and the paths in listed_ are rebuilt
 * together, and a row finds its file by its index. Storage errors and refused files end here as
 * messages.
 */
#include "app/SaveTransferMenu.h"

#include <algorithm>
#include <system_error>

#include "app/MainScene.h"
#include "app/SaveBackups.h"
#include "engine/StorageError.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Toggle.h"
#include "app/SaveTransfer.h"
#include "app/pages/SettingsPage.h"
#include "ui/Page.h"

namespace vornak {

namespace {

// Ends in a slash because element names are appended to it directly.
constexpr const char* kSettings = "Pages/SettingsGUI/";
constexpr const char* kRowTemplate = "SaveRow";
constexpr float kRowStep = 135.0f;  // a row's height and the gap below it

}  // namespace

// The listeners added here capture `this` and are not removed again, so the menu has to stay at
// its address for as long as these elements can call them.
SaveTransferMenu::SaveTransferMenu(MainScene& scene)
    : scene_(scene),
      list_(scene.root.Find(std::string(kSettings) + "ImportList")),
      rows_(scene.root.Find(std::string(kSettings) + "ImportList/Panel/Files/Rows")),
      folderLabel_(scene.root.Get<engine::Label>(std::string(kSettings) + "ImportList/Panel/Folder")) {
  const std::string content = std::string(kSettings) + "Content/";
  scene.root.Get<engine::Button>(content + "ExportSave").AddListener([this] { ExportSave(); });
  scene.root.Get<engine::Button>(content + "ImportSave").AddListener([this] { ShowImportList(); });
  scene.root.Get<engine::Button>(std::string(kSettings) + "ImportList/Panel/Close").AddListener([this] {
    HideImportList();
  });
  // The page opens on its buttons, not on a list left open when the player went elsewhere.
  Page::ElementIn(scene.root, PageId::Settings).onEnable.push_back([this] { HideImportList(); });
}

void SaveTransferMenu::ExportSave() {
  const std::filesystem::path folder = SaveTransfer::DocumentsFolder();
  // Read once, so that the time in the file's name and the one recorded inside it are the same.
  const engine::DateTime now = scene_.clock->Now();
  try {
    // Thrown inside the try, so a missing folder takes the same way to the log and the popup as a
    // failed write.
    if (folder.empty()) throw engine::StorageError("there is no documents folder (HOME is not set)");
    const std::filesystem::path file = folder / SaveTransfer::ExportFileName(now);
    SaveTransfer::Export(*scene_.store, scene_.dataFolder, now, file);
    scene_.log.Log("exported the save to " + file.string());
    scene_.menuController.ShowInfoPopup(scene_.localisation.Format("SAVE_EXPORTED", {file.string()}));
  } catch (const engine::StorageError& error) {
    scene_.log.LogError(std::string("cannot export the save: ") + error.what());
    scene_.menuController.ShowInfoPopup(scene_.localisation.Format("SAVE_EXPORT_FAILED", {std::string(error.what())}));
  }
}

// Reads the folder anew on each call, so files added since the last time show up. The list opens
// only after its rows are complete.
void SaveTransferMenu::ShowImportList() {
  const std::filesystem::path folder = SaveTransfer::DocumentsFolder();
  struct Found {
    std::filesystem::path file;
    std::filesystem::file_time_type written;
  };
  std::vector<Found> found;
  std::error_code error;
  if (!folder.empty()) {
    // A folder that cannot be opened gives an empty iteration through the error code, and the
    // player gets the same message as for a folder without saves.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      std::error_code ignored;
      // The extension must match exactly, capitals included. The content is not looked at here, so
      // a listed file may still be refused by the import.
      if (entry.path().extension() == SaveTransfer::FileExtension && entry.is_regular_file(ignored))
        found.push_back({entry.path(), entry.last_write_time(ignored)});
    }
  }
  if (found.empty()) {
    scene_.menuController.ShowInfoPopup(scene_.localisation.Format("IMPORT_SAVE_NONE", {folder.string()}));
    return;
  }
  // Files with the same write time are ordered by descending name, which for names from
  // ExportFileName puts the later stamp first.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.written != b.written ? a.written > b.written : a.file.filename() > b.file.filename();
  });

  // Paths and rows have to go together: a leftover row would open whichever file now has its
  // index.
  listed_.clear();
  rows_.RemoveAllChildren();
  for (const Found& save : found) {
    const size_t index = listed_.size();
    listed_.push_back(save.file);
    auto& row = static_cast<engine::Button&>(scene_.layoutFile.Instantiate(kRowTemplate, rows_, std::to_string(index)));
    // Row 0 sits at 0, row 1 at -135 and row 2 at -270, each one step below the last.
    row.anchoredPosition.y = -kRowStep * static_cast<float>(index);
    row.Get<engine::Label>("Text").SetText(save.file.filename().string());
    row.AddListener([this, index] { ConfirmImport(listed_.at(index)); });
  }
  auto& area = scene_.root.Get<engine::ScrollArea>(std::string(kSettings) + "ImportList/Panel/Files");
  // Three files need 3 * 135 = 405. If the visible area is taller, its height is used, so the
  // content is never shorter than the area it scrolls in.
  area.content->sizeDelta.y = std::max(kRowStep * static_cast<float>(listed_.size()), area.sizeDelta.y);
  // Back to the top, since the area may still be scrolled from the last time the list was open.
  area.content->anchoredPosition.y = 0.0f;
  folderLabel_.SetText(folder.string());
  list_.SetActive(true);
}

void SaveTransferMenu::HideImportList() { list_.SetActive(false); }

bool SaveTransferMenu::BackPressed() {
  // Asks about the hierarchy and not the list's own flag, so a list hidden along with its page
  // does not swallow the back key.
  if (!list_.ActiveInHierarchy()) return false;
  HideImportList();
  return true;
}

void SaveTransferMenu::ConfirmImport(const std::filesystem::path& file) {
  // The dialog's action keeps its own copy of the path, because `file` refers into listed_, which
  // ShowImportList clears.
  scene_.menuController.ShowDialog(scene_.localisation.Format("IMPORT_SAVE_CONFIRM", {file.filename().string()}),
                                   scene_.localisation.Get("YES"), [this, file] {
                                     scene_.menuController.HideDialogPopup();
                                     ImportSave(file);
                                   });
}

// The list closes only on success; after a refusal or a storage error it stays open for another
// choice. The log gets the exact reason, while the popup for a refused file gives a phrase chosen
// by the kind of problem and the file's name.
void SaveTransferMenu::ImportSave(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  try {
    const std::filesystem::path backup = SaveTransfer::Import(
        *scene_.store, scene_.dataFolder, file, [&] { return scene_.saveBackups.TakeBackup("import").folder; });
    scene_.log.Log("imported the save " + file.string() + "; the one it replaced is kept as " + backup.string());
    HideImportList();
    ShowImportedSave();
    scene_.menuController.ShowInfoPopup(scene_.localisation.Format("SAVE_IMPORTED", {backup.string()}));
  } catch (const SaveTransfer::Refused& refused) {
    scene_.log.LogError("refused to import " + file.string() + ": " + refused.what());
    const char* phrase = refused.problem == SaveTransfer::Problem::Foreign ? "SAVE_FILE_FOREIGN"
                         : refused.problem == SaveTransfer::Problem::Newer ? "SAVE_FILE_NEWER"
                                                                           : "SAVE_FILE_DAMAGED";
    scene_.menuController.ShowInfoPopup(scene_.localisation.Format(phrase, {name}));
  } catch (const engine::StorageError& error) {
    scene_.log.LogError("cannot import " + file.string() + ": " + error.what());
    scene_.menuController.ShowInfoPopup(scene_.localisation.Format("SAVE_IMPORT_FAILED", {std::string(error.what())}));
  }
}

// Needed because the import changes only the store and the files. Inventory, sound, controls and
// texts in memory still belong to the replaced save until they are read again here.
void SaveTransferMenu::ShowImportedSave() {
  scene_.items.LoadInventory();
  scene_.items.LoadEquippedInventory();
  scene_.settingsController.InitSound();
  // Follows InitSound, so the toggle shows the imported setting, and it is set without notifying,
  // so that showing the value does not count as the player changing it.
  SettingsPage::SoundToggle(scene_.root).SetIsOnWithoutNotify(scene_.settingsController.GetSoundStatus());
  scene_.fightPage.Start();  // the auto-heal controls show the stored settings
  // The language came with the save: its listeners redraw every text and the dropdown's caption,
  // without writing an entry the imported save may not have.
  scene_.localisation.languageChanged.Emit();
  scene_.gameManager.RefreshBars();
  scene_.infoController.UpdateInformation();
}

}  // namespace vornak
