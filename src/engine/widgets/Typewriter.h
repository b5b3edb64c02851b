// The typewriter effect: reveals a label's text a few characters at a time. The label holds the
// full text from the start; only the count of drawn characters grows.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace vornak::engine {

class Label;
class Scheduler;

class Typewriter : public Component {
 public:
  Typewriter(Scheduler& scheduler, Label& label, float charactersPerSecond = 40.0f)
      : scheduler_(scheduler), label_(label), charactersPerSecond_(charactersPerSecond) {}

  // Sets the label's full text and starts revealing it from nothing.
  void SetText(std::string text);
  // Shows everything at once.
  void Finish();
  bool Typing() const { return typing_; }
  Label& Target() const { return label_; }

  std::function<void()> onFinished;

  void Update() override;

 private:
  Scheduler& scheduler_;
  Label& label_;
  float charactersPerSecond_;
  double started_ = 0.0;
  int total_ = 0;
  bool typing_ = false;
};

}  // namespace vornak::engine
