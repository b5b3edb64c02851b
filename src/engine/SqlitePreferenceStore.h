// The preference store on an SQLite file (WAL journal, synchronous NORMAL). A transaction is one
// SQLite commit: a killed process loses nothing committed, a power loss at worst the last commits.
// The game holds its save folder alone, so the file is opened with locking_mode=EXCLUSIVE and its
// rows are read once into memory. A file that is not a readable store is renamed aside and
// logged, then a new store is started.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/PreferenceStore.h"

namespace vornak::engine {

class DebugLog;

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Opens or creates the store; throws StorageError when it can be neither opened nor created.
  SqlitePreferenceStore(const std::filesystem::path& file, DebugLog& log);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // How many SQL statements have run since it was opened (a measurement).
  uint64_t StatementCount() const;

  // Where the file found at opening was set aside because it could not be read; nullopt when it
  // was read (or there was none).
  const std::optional<std::filesystem::path>& SetAsideAtOpen() const { return setAside_; }

  // A consistent copy of the whole store in a new file (SQLite's backup interface), in the plain
  // rollback journal mode so it can be read where it lies. Throws StorageError; no partial file stays.
  void BackupTo(const std::filesystem::path& copy);

  // One entry of a store file.
  struct StoredRow {
    std::string name;
    std::variant<std::string, int32_t> value;
  };
  // Every entry of a store file made by BackupTo, read without changing it. Throws StorageError
  // when the file is missing, damaged or not a preference store.
  static std::vector<StoredRow> ReadRowsOf(const std::filesystem::path& copy);

 protected:
  void Persist(const Batch& batch) override;
  std::map<std::string, FileContent> LoadPendingFiles() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace vornak::engine
