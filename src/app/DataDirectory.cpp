// Finding the data folder of a built or an installed game.
#include "app/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace vornak {

namespace {

// A data folder is recognised by its phrase tables, which every run needs.
bool HoldsGameData(const std::filesystem::path& folder) {
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder / "lang", error);
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

}  // namespace

std::optional<std::filesystem::path> FindDataDirectory(const DataDirectoryCandidates& candidates) {
  if (candidates.option) return candidates.option;
  if (candidates.environment) return candidates.environment;
  const std::filesystem::path programDir = candidates.executable.parent_path();
  // Only the program in its build folder reads the source tree: an installed copy of the same build
  // must use its installed data, even while that tree is still on the disk.
  if (SameFolder(programDir, candidates.buildDir) && HoldsGameData(candidates.sourceDataDir))
    return candidates.sourceDataDir;
  if (!programDir.empty()) {
    std::filesystem::path installed = (programDir / ".." / "share" / "vornak").lexically_normal();
    if (HoldsGameData(installed)) return installed;
  }
  return std::nullopt;
}

DataDirectoryCandidates CurrentDataDirectoryCandidates(std::optional<std::filesystem::path> option) {
  DataDirectoryCandidates candidates;
  candidates.option = std::move(option);
  if (const char* environment = std::getenv("VORNAK_DATA_DIR"); environment && *environment)
    candidates.environment = std::filesystem::path(environment);
  std::error_code error;
  candidates.executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) candidates.executable.clear();
  candidates.buildDir = VORNAK_BUILD_DIR;
  candidates.sourceDataDir = VORNAK_SOURCE_DATA_DIR;
  return candidates;
}

}  // namespace vornak
