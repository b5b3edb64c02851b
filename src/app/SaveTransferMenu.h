// The settings page's "Export save" and "Import save": a save file written to the documents folder,
// and a list of the save files there, each imported after the player confirms. The list is part of
// the settings page and closes with it (or with the back key).
#pragma once

#include <filesystem>
#include <vector>

namespace vornak {

namespace engine {
class Element;
class Label;
}  // namespace engine
class MainScene;

class SaveTransferMenu {
 public:
  explicit SaveTransferMenu(MainScene& scene);

  void ExportSave();
  // Lists the save files of the documents folder, newest first; none is a message instead.
  void ShowImportList();
  void HideImportList();
  // The back key: true when it closed the list.
  bool BackPressed();
  void ConfirmImport(const std::filesystem::path& file);
  void ImportSave(const std::filesystem::path& file);

  const std::vector<std::filesystem::path>& ListedFiles() const { return listed_; }

 private:
  // What the game shows of the store, read again after the whole save changed under it.
  void ShowImportedSave();

  MainScene& scene_;
  engine::Element& list_;
  engine::Element& rows_;
  engine::Label& folderLabel_;
  std::vector<std::filesystem::path> listed_;
};

}  // namespace vornak
