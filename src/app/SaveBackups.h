// The automatic backups of the save: up to three generations in "backups/" of the save folder,
// each a consistent copy of the preference store and both inventory files with the time it was
// taken. The newest is generation 1. Export and import of a save build on the same three calls.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"

namespace vornak {

namespace engine {
class DataFolder;
class DebugLog;
class LocalClock;
class PreferenceStore;
class SqlitePreferenceStore;
}  // namespace engine

class SaveBackups {
 public:
  static constexpr int generations = 3;
  static constexpr const char* Folder = "backups";
  static constexpr const char* StoreFile = "preferences.db";
  static constexpr const char* InfoFile = "backup.json";

  struct Backup {
    int generation = 0;  // 1 is the newest
    engine::DateTime taken;
    std::string reason;  // "start", "play", ...
    std::filesystem::path folder;
  };

  // `copyable` is the store's file when it has one (a store in memory makes no backups); `store`
  // and `saveFolder` are where a restore writes. The inventory files are the names given.
  SaveBackups(engine::PreferenceStore& store, engine::SqlitePreferenceStore* copyable, engine::DataFolder& saveFolder,
              const engine::LocalClock& clock, engine::DebugLog& log, std::vector<std::string> files);

  // False for a store in memory: nothing can be copied.
  bool Available() const { return copyable_ != nullptr; }

  // Copies the store and the files as the new generation 1; the older ones move down and the
  // fourth is dropped. Throws StorageError; a failed backup leaves the earlier generations as they were.
  Backup TakeBackup(std::string_view reason);
  // The generations there are, newest first; a damaged one is left out.
  std::vector<Backup> List() const;
  std::optional<Backup> Newest() const;
  // Writes the generation's entries and files over the current save (in the caller's transaction
  // when one is open). Throws StorageError when the backup cannot be read; nothing is changed then.
  void Restore(int generation);
  // One text entry of a generation's store as stored (still scrambled); nullopt when it has none
  // or cannot be read.
  std::optional<std::string> StoredText(int generation, std::string_view entry) const;

 private:
  std::filesystem::path Root() const;
  std::filesystem::path GenerationFolder(int generation) const;

  engine::PreferenceStore& store_;
  engine::SqlitePreferenceStore* copyable_;
  engine::DataFolder& saveFolder_;
  const engine::LocalClock& clock_;
  engine::DebugLog& log_;
  std::vector<std::string> files_;
};

}  // namespace vornak
