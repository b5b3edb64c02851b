// A scene being loaded in the background: its progress (0 to 1, where 0.9 means ready to switch),
// whether it is done, and whether it may switch in as soon as it is ready.
#pragma once

namespace vornak::engine {

class SceneLoadOperation {
 public:
  virtual ~SceneLoadOperation() = default;
  virtual float progress() const = 0;
  virtual bool isDone() const = 0;
  bool allowSceneActivation = false;
};

}  // namespace vornak::engine
