// One game per save folder: an exclusive lock (flock) on a lock file in the folder, held until the
// object goes. A second game on the same folder gets FolderBusy and must not touch the folder.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace vornak::engine {

class FolderBusy : public std::runtime_error {
 public:
  explicit FolderBusy(const std::filesystem::path& folder);
};

class FolderLock {
 public:
  static constexpr const char* FileName = "vornak.lock";

  // Creates the folder when missing. Throws FolderBusy when another process holds the lock, and
  // StorageError when the lock file cannot be opened.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vornak::engine
