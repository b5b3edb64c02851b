// Tweens: slide an element's anchored position to a target over a duration with an ease, after an
// optional delay, then run an end action. Driven by game time, one step per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/Component.h"
#include "engine/widgets/Geometry.h"

namespace vornak::engine {

class Element;
class Scheduler;

enum class Ease { Linear, OutQuad, OutBack };
// The eased share of the way at t in 0..1 (OutBack overshoots a little before settling at 1).
float Evaluate(Ease ease, float t);

using TweenHandle = uint64_t;

class Tweener : public Component {
 public:
  enum class Axis { X, Y, Both };

  explicit Tweener(Scheduler& scheduler) : scheduler_(scheduler) {}

  // A duration of 0 (and no delay) puts the element at the target and runs the end action at
  // once, inside the call.
  TweenHandle Move(Element& element, Axis axis, Vec2 to, float duration, Ease ease, float delay = 0.0f,
                   std::function<void()> onComplete = {});
  TweenHandle MoveX(Element& e, float x, float duration, Ease ease, float delay = 0.0f,
                    std::function<void()> onComplete = {}) {
    return Move(e, Axis::X, {x, 0.0f}, duration, ease, delay, std::move(onComplete));
  }
  TweenHandle MoveY(Element& e, float y, float duration, Ease ease, float delay = 0.0f,
                    std::function<void()> onComplete = {}) {
    return Move(e, Axis::Y, {0.0f, y}, duration, ease, delay, std::move(onComplete));
  }
  // Stops a tween where it is; its end action does not run.
  void Kill(TweenHandle handle);
  bool IsActive(TweenHandle handle) const { return tweens_.count(handle) != 0; }
  bool AnyActive() const { return !tweens_.empty(); }
  // Whether anything is moving, for a window that sleeps between frames.
  bool NeedsFrames() const { return AnyActive(); }

  void Update() override;

 private:
  struct Tween {
    Element* element;
    Axis axis;
    Vec2 from;
    Vec2 to;
    double start;  // game time when the movement begins (after the delay)
    float duration;
    Ease ease;
    bool begun;
    std::function<void()> onComplete;
  };
  Scheduler& scheduler_;
  std::map<TweenHandle, Tween> tweens_;
  TweenHandle next_ = 1;
};

}  // namespace vornak::engine
