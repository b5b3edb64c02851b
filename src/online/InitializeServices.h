// Starts the engine's online services when the scene starts, in the named environment. A failure
// is dropped: the game plays on without them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"

namespace vornak {

namespace engine {
class Scheduler;
}

class InitializeServices : public engine::Component {
 public:
  struct InitializationOptions {
    std::string environmentName;
  };

  explicit InitializeServices(engine::Scheduler& scheduler) : scheduler_(scheduler) {}

  void Start() override;

  // The environment name must be 1 to 32 lower-case letters, digits or '-'; the answer comes on a
  // later frame with an error text or nothing.
  void InitializeAsync(const InitializationOptions& options, std::function<void(std::optional<std::string>)> done);
  bool Initialized() const { return initialized_; }

  std::string environment = "production";

 private:
  engine::Scheduler& scheduler_;
  bool initialized_ = false;
};

}  // namespace vornak
