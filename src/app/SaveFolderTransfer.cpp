// The save folder opened as the game opens it, for the length of one export or import.
#include "app/SaveFolderTransfer.h"

#include "app/MainScene.h"
#include "app/SaveBackups.h"
#include "engine/DataFolder.h"
#include "engine/DebugLog.h"
#include "engine/FolderLock.h"
#include "engine/LocalClock.h"
#include "engine/SqlitePreferenceStore.h"
#include "app/SaveTransfer.h"

namespace vornak {

namespace {

// Only the debug log hears about it; the caller tells the player.
bool OpenQuietLog(engine::DebugLog& log, const std::filesystem::path& saveDir) {
  log.SetEchoToStderr(false);
  log.OpenFile(saveDir / MainScene::DebugLogFile);
  return true;
}

struct HeldSaveFolder {
  explicit HeldSaveFolder(const std::filesystem::path& saveDir)
      : lock(saveDir),
        logOpen(OpenQuietLog(log, saveDir)),
        folder(saveDir),
        store(saveDir / MainScene::PreferencesFile, log) {
    store.KeepFilesIn(folder, log);
  }
  engine::FolderLock lock;  // first: nothing in the folder is opened before it is ours
  engine::DebugLog log;
  bool logOpen;
  engine::DataFolder folder;
  engine::SqlitePreferenceStore store;
};

}  // namespace

void ExportSaveFolder(const std::filesystem::path& saveDir, engine::DateTime now, const std::filesystem::path& file) {
  HeldSaveFolder held(saveDir);
  SaveTransfer::Export(held.store, held.folder, now, file);
}

std::filesystem::path ImportIntoSaveFolder(const std::filesystem::path& saveDir, engine::DateTime now,
                                           const std::filesystem::path& file) {
  HeldSaveFolder held(saveDir);
  const engine::VirtualClock clock(now);
  SaveBackups backups(held.store, &held.store, held.folder, clock, held.log,
                      {std::begin(SaveTransfer::kFiles), std::end(SaveTransfer::kFiles)});
  std::filesystem::path backup =
      SaveTransfer::Import(held.store, held.folder, file, [&] { return backups.TakeBackup("import").folder; });
  held.log.Log("imported the save " + std::filesystem::absolute(file).string() + "; the one it replaced is kept as " +
               backup.string());
  return backup;
}

}  // namespace vornak
