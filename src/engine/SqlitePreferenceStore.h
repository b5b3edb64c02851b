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
#include <string>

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

 protected:
  void Persist(const Batch& batch) override;
  std::map<std::string, FileContent> LoadPendingFiles() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vornak::engine
