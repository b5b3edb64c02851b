// A button with a list of click actions that callers can clear and add to. Keys, taps and the
// console all end in Click(), so there is one path.
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::engine {

class Button : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "Button"; }
  bool Interactive() const override { return true; }

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  void AddListener(std::function<void()> action) { actions_.push_back(std::move(action)); }
  void RemoveAllListeners() { actions_.clear(); }
  size_t ListenerCount() const { return actions_.size(); }
  // What a tap does: nothing when not interactable.
  void Click() {
    if (!interactable_) return;
    auto actions = actions_;  // an action may replace the list
    for (auto& action : actions) action();
  }

  // Shown while pressed; drawn dimmed when not interactable.
  bool pressed = false;
  std::optional<Color> pressedBackground;

 private:
  bool interactable_ = true;
  std::vector<std::function<void()>> actions_;
};

}  // namespace vornak::engine
