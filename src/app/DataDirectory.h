// Where the game's data folder is: the --data-dir option, else VORNAK_DATA_DIR, else the source tree
// of a game run from its build folder, else share/vornak beside an installed executable.
#pragma once

#include <filesystem>
#include <optional>

namespace vornak {

struct DataDirectoryCandidates {
  std::optional<std::filesystem::path> option;       // --data-dir
  std::optional<std::filesystem::path> environment;  // VORNAK_DATA_DIR, when set and not empty
  std::filesystem::path executable;                  // /proc/self/exe; empty when unknown
  std::filesystem::path buildDir;                    // the build folder this program came from
  std::filesystem::path sourceDataDir;               // that build's source tree data/
};

// The folder to use, or nothing when no candidate holds the game's data. An explicit choice (option
// or environment) is taken as given, so a wrong one is reported by the loader with its own path.
std::optional<std::filesystem::path> FindDataDirectory(const DataDirectoryCandidates& candidates);

// The candidates of this process: the environment, /proc/self/exe and the build's own folders.
DataDirectoryCandidates CurrentDataDirectoryCandidates(std::optional<std::filesystem::path> option);

}  // namespace vornak
