// The application's data folder (the save folder). Names are file names inside it; a leading "/"
// is allowed ("/Inventory.dat"), anything that would leave the folder is refused. A folder joined
// to a preference store (PreferenceStore::KeepFilesIn) writes and deletes its files as pending
// files of the store's transactions, and reads see them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vornak::engine {

class PreferenceStore;

class DataFolder {
 public:
  // Creates the folder (and its parents) when missing; throws StorageError if it cannot.
  explicit DataFolder(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path PathOf(std::string_view name) const;  // throws std::invalid_argument

  // Throws StorageError when it cannot tell (a folder it may not look into, say).
  bool Exists(std::string_view name) const;
  // Whole file; throws StorageError when it cannot be read.
  std::string Read(std::string_view name) const;
  // Atomic replace: a temporary file in the same folder, fsync, rename, fsync of the folder. After
  // a crash the file holds the old or the new content, never a torn one. Throws StorageError.
  void Write(std::string_view name, std::string_view content) const;
  // A missing file is not an error; throws StorageError when an existing one cannot be removed.
  void Delete(std::string_view name) const;
  // Renames the file aside as "<name>.<tag>" (a number is added if that exists) and returns the
  // new name; used to keep an unreadable file instead of overwriting it.
  std::string MoveAside(std::string_view name, std::string_view tag) const;
  // Renames `from` to `to` unless `to` exists (then returns false and changes nothing); throws
  // StorageError when `from` cannot be renamed.
  bool RenameNoReplace(std::string_view from, std::string_view to) const;
  // Removes the temporary files an interrupted Write left behind ("<name>.tmp-<pid>-<n>") and
  // returns how many. Only for the one game that holds the folder. Throws StorageError.
  int RemoveTemporaries() const;

 private:
  friend class PreferenceStore;
  // The folder's own file operations, which the store runs once a commit holds the change.
  void WriteNow(std::string_view name, std::string_view content) const;
  void DeleteNow(std::string_view name) const;
  std::string FileName(std::string_view name) const { return PathOf(name).filename().string(); }

  std::filesystem::path root_;
  PreferenceStore* store_ = nullptr;
};

}  // namespace vornak::engine
