/*
 * Copies the live store and the listed files into a scratch folder, then makes room by renaming
 * the numbered folders, so a generation's number is simply its folder's name. Listing and reading
 * look at those folders afresh on each call; no list is kept in memory. Restore goes the other way
 * and writes one generation back through the live store and the save folder.
 */
#include "app/SaveBackups.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/DataFolder.h"
#include "engine/DebugLog.h"
#include "engine/LocalClock.h"
#include "engine/PreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/StorageError.h"

namespace vornak {

namespace fs = std::filesystem;

namespace {

// The generation being written; it becomes generation 1 only once it is complete.
constexpr const char* kNewFolder = "new";

// A folder that does not exist is no error here, so the first backup passes through the same steps
// as later ones.
void RemoveAll(const fs::path& folder) {
  std::error_code error;
  fs::remove_all(folder, error);
  if (error) throw engine::StorageError("cannot remove " + folder.string() + ": " + error.message());
}

// A folder cannot be renamed onto one that has content, so the target must be cleared or moved
// away first.
void Rename(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error)
    throw engine::StorageError("cannot rename " + from.string() + " to " + to.string() + ": " + error.message());
}

}  // namespace

SaveBackups::SaveBackups(engine::PreferenceStore& store, engine::SqlitePreferenceStore* copyable,
                         engine::DataFolder& saveFolder, const engine::LocalClock& clock, engine::DebugLog& log,
                         std::vector<std::string> files)
    : store_(store), copyable_(copyable), saveFolder_(saveFolder), clock_(clock), log_(log), files_(std::move(files)) {}

fs::path SaveBackups::Root() const { return saveFolder_.Root() / Folder; }

fs::path SaveBackups::GenerationFolder(int generation) const { return Root() / std::to_string(generation); }

SaveBackups::Backup SaveBackups::TakeBackup(std::string_view reason) {
  if (!copyable_) throw engine::StorageError("a store in memory has no backups");
  const fs::path fresh = Root() / kNewFolder;
  RemoveAll(fresh);  // a backup cut short by a crash
  engine::DataFolder out(fresh);
  try {
    // Nothing commits between these reads: the game runs on one thread and this is one call.
    copyable_->BackupTo(fresh / StoreFile);
    // A file the save does not have is left out of the copy, and Restore takes its absence to mean
    // that the file should not exist.
    for (const std::string& file : files_) {
      if (saveFolder_.Exists(file)) out.Write(file, saveFolder_.Read(file));
    }
    // The folder recorded here is where the copy ends up, not the scratch folder it is being
    // written to.
    Backup backup{1, clock_.Now(), std::string(reason), GenerationFolder(1)};
    // List skips a generation without this note, so it must be in place before the folder gets its
    // number.
    out.Write(InfoFile, nlohmann::json{{"taken", backup.taken.Format()}, {"reason", backup.reason}}.dump());

    // With three generations this drops folder 3, then moves 2 to 3 and 1 to 2. Going from the
    // oldest down keeps each target free; a gap in the numbers is passed over.
    RemoveAll(GenerationFolder(generations));
    for (int generation = generations - 1; generation >= 1; --generation) {
      if (fs::exists(GenerationFolder(generation)))
        Rename(GenerationFolder(generation), GenerationFolder(generation + 1));
    }
    Rename(fresh, GenerationFolder(1));
    log_.Log("backup of the save taken (" + backup.reason + ") in " + backup.folder.string());
    return backup;
  } catch (...) {
    // The error code keeps a failed cleanup from throwing, so the caller gets the original error.
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    throw;
  }
}

std::vector<SaveBackups::Backup> SaveBackups::List() const {
  std::vector<Backup> list;
  for (int generation = 1; generation <= generations; ++generation) {
    const fs::path folder = GenerationFolder(generation);
    std::error_code error;
    // With the error code, a missing or inaccessible folder counts as no backup instead of
    // throwing.
    if (!fs::is_regular_file(folder / StoreFile, error)) continue;
    try {
      const auto info = nlohmann::json::parse(engine::DataFolder(folder).Read(InfoFile));
      auto taken = engine::DateTime::Parse(info.at("taken").get<std::string>());
      if (!taken) continue;
      // The reason may be missing and is then empty, but a note without a valid time drops the
      // generation.
      list.push_back({generation, *taken, info.value("reason", std::string()), folder});
    } catch (const std::exception&) {
      continue;  // a generation without its note is not offered
    }
  }
  return list;
}

// The first entry List accepts, which is not always generation 1: if the note of 1 is damaged,
// this gives 2.
std::optional<SaveBackups::Backup> SaveBackups::Newest() const {
  auto list = List();
  if (list.empty()) return std::nullopt;
  return list.front();
}

// An entry stored as a number gives nullopt too, since only text is returned.
std::optional<std::string> SaveBackups::StoredText(int generation, std::string_view entry) const {
  try {
    for (const auto& row : engine::SqlitePreferenceStore::ReadRowsOf(GenerationFolder(generation) / StoreFile)) {
      if (row.name == entry) {
        if (const auto* text = std::get_if<std::string>(&row.value)) return *text;
      }
    }
  } catch (const engine::StorageError&) {
  }
  return std::nullopt;
}

// Changes only what is stored. Objects that hold loaded data must be refreshed by the caller, as
// SaveRecovery does with the items and the bars.
void SaveBackups::Restore(int generation) {
  const fs::path folder = GenerationFolder(generation);
  // Everything is read before anything is written, so an unreadable backup changes nothing.
  const auto rows = engine::SqlitePreferenceStore::ReadRowsOf(folder / StoreFile);
  engine::DataFolder backup(folder);
  std::vector<std::pair<std::string, std::optional<std::string>>> files;
  for (const std::string& file : files_) {
    // nullopt marks a file the backup does not have, as distinct from one that is there but empty.
    files.emplace_back(file, backup.Exists(file) ? std::optional(backup.Read(file)) : std::nullopt);
  }
  // Clearing first keeps entries added since the backup from surviving among the restored ones.
  store_.DeleteAll();
  for (const auto& row : rows) {
    if (const auto* text = std::get_if<std::string>(&row.value)) {
      store_.SetString(row.name, *text);
    } else {
      store_.SetInt(row.name, std::get<int32_t>(row.value));
    }
  }
  for (const auto& [file, content] : files) {
    if (content) {
      saveFolder_.Write(file, *content);
    } else {
      // Left in place, a file from the replaced save would be mixed with the restored entries.
      saveFolder_.Delete(file);
    }
  }
  log_.Log("the save was restored from " + folder.string());
}

}  // namespace vornak
