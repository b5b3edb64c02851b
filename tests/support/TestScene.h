// A headless main scene for tests: memory store, a temporary save folder, a fixed seed and a
// virtual clock starting at a known local time.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/MainScene.h"

namespace vornak::test {

// A temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const char* kTestStart = "2026-03-10 12:00:00";

MainSceneOptions TestOptions(const std::filesystem::path& saveDir, bool memoryStore = true);

struct TestScene {
  explicit TestScene(bool memoryStore = true);
  TempDir dir;
  std::unique_ptr<MainScene> scene;
  MainScene* operator->() { return scene.get(); }
  // The same save folder opened again: a restart.
  void Restart();
};

}  // namespace vornak::test
