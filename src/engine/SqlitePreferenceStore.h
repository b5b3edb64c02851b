// The preference store on an SQLite file (WAL journal, synchronous NORMAL). Each Set is its own
// committed transaction: a killed process loses nothing, a power loss at worst the last commits.
// A file that is not a readable store is renamed aside and logged, then a new store is started.
#pragma once

#include <filesystem>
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

  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace vornak::engine
