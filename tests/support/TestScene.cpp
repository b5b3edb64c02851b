/*
 * Builds a main scene in its own temporary folder with a fixed seed and clock, so that runs
 * repeat. Restart closes that scene and opens another on the same folder, carrying only the
 * clock's time across in memory.
 */
#include "support/TestScene.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace vornak::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, and the counter separates folders
  // within one.
  path_ = std::filesystem::temp_directory_path() /
          ("vornak-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids get reused, so a folder left by a killed run could otherwise supply old data.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code error;
  // The overload with an error code reports failure without throwing; an exception leaving a
  // destructor would end the program.
  std::filesystem::remove_all(path_, error);
}

MainSceneOptions TestOptions(const std::filesystem::path& saveDir, bool memoryStore) {
  MainSceneOptions options;
  options.saveDir = saveDir;
  options.dataDir = VORNAK_SOURCE_DATA_DIR;
  options.seed = 12345;
  // Parse's result is dereferenced unchecked, so kTestStart must stay in a form it accepts.
  options.virtualClockStart = *engine::DateTime::Parse(kTestStart);
  options.memoryStore = memoryStore;
  options.echoLogToStderr = false;
  options.cloudDir = saveDir / "cloud";
  options.checkServiceDependencies = false;
  return options;
}

TestScene::TestScene(bool memoryStore)
    : scene(std::make_unique<MainScene>(TestOptions(dir.path(), memoryStore))) {}

void TestScene::Restart() {
  // The time has to be read before the reset destroys the clock. The old scene goes before the new
  // one is built, so the two do not share the folder at the same time.
  engine::DateTime now = scene->clock->Now();
  scene.reset();
  // The reopened scene does not use the memory store, even if the first one did.
  auto options = TestOptions(dir.path(), false);
  options.virtualClockStart = now;
  scene = std::make_unique<MainScene>(options);
}

}  // namespace vornak::test
