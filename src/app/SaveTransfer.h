// The whole save as one file a player can keep or take to another computer: every entry of the
// preference store (player numbers, settings, time stamps) and both inventory files, as stored,
// under a header with the format version and a SHA-256 checksum (the format is in README.md).
// An import checks the whole file before it changes anything, keeps a backup of the save it
// replaces, and writes the new one in one store transaction.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/PreferenceStore.h"

namespace vornak {

namespace engine {
class DataFolder;
}

class SaveTransfer {
 public:
  static constexpr const char* Magic = "VORNAK-SAVE";
  static constexpr int FormatVersion = 1;
  static constexpr const char* FileExtension = ".vornak";

  // Why a file cannot be imported; the message says it in words, the game shows its phrase.
  enum class Problem { Foreign, Newer, Damaged };
  class Refused : public std::runtime_error {
   public:
    Refused(Problem why, const std::string& message) : std::runtime_error(message), problem(why) {}
    Problem problem;
  };

  struct Contents {
    std::string game;      // the version of the game that wrote it
    std::string exported;  // local time "yyyy-MM-dd HH:mm:ss"
    engine::PreferenceStore::Rows preferences;
    std::map<std::string, std::string> files;  // inventory file name (no slash) -> stored text
  };

  // The save folder's files that travel with the store, as the export names them.
  static const char* const kFiles[2];

  // The current save of this store and folder.
  static Contents Collect(engine::PreferenceStore& store, const engine::DataFolder& folder, engine::DateTime now);
  static std::string Serialise(const Contents& contents);
  // Checks everything: header, version, checksum, every entry and both inventories. Throws Refused.
  static Contents Parse(std::string_view text);

  // Writes the current save to `file` (atomic replace); throws StorageError.
  static void Export(engine::PreferenceStore& store, const engine::DataFolder& folder, engine::DateTime now,
                     const std::filesystem::path& file);
  // Reads and checks `file` (Refused, or StorageError when it cannot be read); only then runs
  // `takeBackup` (the save folder's automatic backup of the current save, which returns where it
  // went) and replaces the save in one transaction. Returns the backup's place.
  static std::filesystem::path Import(engine::PreferenceStore& store, const engine::DataFolder& folder,
                                      const std::filesystem::path& file,
                                      const std::function<std::filesystem::path()>& takeBackup);

  // "vornak-save-YYYYMMDD-HHMMSS.vornak" for a save exported at `now`.
  static std::string ExportFileName(engine::DateTime now);
  // $XDG_DOCUMENTS_DIR, else the one user-dirs.dirs names, else ~/Documents; empty when neither HOME
  // nor the variable is set.
  static std::filesystem::path DocumentsFolder();

 private:
  static void Apply(const Contents& contents, engine::PreferenceStore& store, const engine::DataFolder& folder);
};

}  // namespace vornak
