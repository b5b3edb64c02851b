// The loading scene's component: after the splash, loads the main scene in the background and
// shows its progress on a bar and as "Loading... N%".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace vornak {

namespace engine {
class Label;
class Scheduler;
class SceneLoadOperation;
class Slider;
}  // namespace engine

class SceneLoader : public engine::Component {
 public:
  struct Engine {
    engine::Scheduler& scheduler;
    std::function<bool()> splashFinished;
    // Starts loading the named scene and hands back its operation.
    std::function<engine::SceneLoadOperation&(const std::string& scene)> loadSceneAsync;
  };

  SceneLoader(Engine engine, engine::Slider& slider, engine::Label& text);
  void Start() override;
  bool Finished() const { return finished_; }

  float _progress = 0.0f;

 private:
  engine::Routine LoadAsync();
  Engine engine_;
  engine::Slider& slider_;
  engine::Label& text_;
  bool finished_ = false;
};

}  // namespace vornak
