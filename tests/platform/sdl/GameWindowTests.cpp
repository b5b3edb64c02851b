// The whole window on SDL's offscreen driver: the loading scene, the switch to the main scene,
// and a clean quit that leaves the save folder as the headless game would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/GameWindow.h"

namespace vornak::sdl {
namespace {

TEST(GameWindow, ReachesTheMainSceneAndQuitsCleanly) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv(kExitAfterFirstFrameVariable, "main", 1);
  const auto save = std::filesystem::temp_directory_path() / ("vornak-window-" + std::to_string(getpid()));
  std::filesystem::remove_all(save);

  MainSceneOptions options;
  options.saveDir = save;
  options.dataDir = VORNAK_SOURCE_DATA_DIR;
  options.seed = 7;
  const auto started = std::chrono::steady_clock::now();
  const int status = RunGameWindow(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  unsetenv(kExitAfterFirstFrameVariable);

  EXPECT_EQ(status, 0);
  // The loading scene's splash alone lasts over a second; a window that skipped it left too early.
  EXPECT_GT(seconds, 1.0);
  // About 1.5 s: the splash and the build. A window that waits for an event to start the main
  // scene takes far longer (or forever).
  EXPECT_LT(seconds, 15.0);
  EXPECT_TRUE(std::filesystem::exists(save / MainScene::PreferencesFile));
  EXPECT_TRUE(std::filesystem::exists(save / MainScene::DebugLogFile));
  std::filesystem::remove_all(save);
}

}  // namespace
}  // namespace vornak::sdl
