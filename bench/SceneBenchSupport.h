// What the benchmarks of the headless game share: a save folder of their own and the options of a
// main scene on it (game-services profiles included), with the tree's data, a fixed seed and
// clock, and the debug log kept quiet.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/MainScene.h"
#include "engine/DateTime.h"

namespace vornak::bench {

// `vornak-NAME-PID` in the temporary folder, emptied of what an earlier run may have left.
inline std::filesystem::path FreshSaveFolder(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vornak-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

inline MainSceneOptions SceneOptions(const std::filesystem::path& saveDir, bool memoryStore) {
  MainSceneOptions options;
  options.saveDir = saveDir;
  // Game-services profiles beside the save, never the player's own.
  options.cloudDir = saveDir / "cloud";
  options.dataDir = VORNAK_SOURCE_DATA_DIR;
  options.seed = 1;
  options.virtualClockStart = *engine::DateTime::Parse("2026-01-01 12:00:00");
  options.memoryStore = memoryStore;
  options.echoLogToStderr = false;
  return options;
}

}  // namespace vornak::bench
