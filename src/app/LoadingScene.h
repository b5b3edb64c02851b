// The loading scene: a splash of our own, then the main scene built step by step behind a progress
// bar and "Loading... N%". When the main scene is ready the window switches to it at once.
#pragma once

#include <filesystem>
#include <memory>

#include "app/MainScene.h"
#include "engine/widgets/Element.h"

namespace vornak {

class LoadingScene {
 public:
  explicit LoadingScene(MainSceneOptions mainOptions);
  ~LoadingScene();

  engine::Element& Root();
  // One frame of the loading scene (its own clock and routines).
  void Frame(double seconds);
  bool Done() const;
  // True while something moves on the loading scene (the window keeps drawing frames).
  bool NeedsFrames() const;
  // The loaded main scene, already loaded (Load() called); afterwards this scene is finished.
  std::unique_ptr<MainScene> TakeMainScene();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vornak
