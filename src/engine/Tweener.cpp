#include "engine/Tweener.h"

#include <algorithm>
#include <vector>

#include "engine/Scheduler.h"
#include "engine/widgets/Element.h"

namespace vornak::engine {

namespace {

bool Overlap(Tweener::Axis a, Tweener::Axis b) {
  return a == b || a == Tweener::Axis::Both || b == Tweener::Axis::Both;
}

bool MovesX(Tweener::Axis axis) { return axis != Tweener::Axis::Y; }
bool MovesY(Tweener::Axis axis) { return axis != Tweener::Axis::X; }

// Puts the element at the target along the tween's axes, leaving the other one alone.
void PlaceAt(Element& element, Tweener::Axis axis, Vec2 to) {
  if (MovesX(axis)) element.anchoredPosition.x = to.x;
  if (MovesY(axis)) element.anchoredPosition.y = to.y;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::OutBack: {
      constexpr float overshoot = 1.70158f;
      const float u = t - 1.0f;
      return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
    }
  }
  return t;
}

TweenHandle Tweener::Move(Element& element, Axis axis, Vec2 to, float duration, Ease ease, float delay,
                          std::function<void()> onComplete) {
  // One owner per axis: an interrupted slide gives way to the new one and never reports an end.
  for (auto it = tweens_.begin(); it != tweens_.end();) {
    if (it->second.element == &element && Overlap(it->second.axis, axis)) {
      it = tweens_.erase(it);
    } else {
      ++it;
    }
  }
  const TweenHandle handle = next_++;
  duration = std::max(duration, 0.0f);
  delay = std::max(delay, 0.0f);
  Tween tween;
  tween.element = &element;
  tween.axis = axis;
  tween.from = element.anchoredPosition;
  tween.to = to;
  tween.start = scheduler_.Time() + delay;
  tween.duration = duration;
  tween.ease = ease;
  tween.begun = delay == 0.0f;
  tween.onComplete = std::move(onComplete);
  if (duration == 0.0f && delay == 0.0f) {
    // Instant moves (quick page changes) finish inside the call, end action included.
    PlaceAt(element, axis, to);
    if (tween.onComplete) tween.onComplete();
    return handle;
  }
  tweens_.emplace(handle, std::move(tween));
  return handle;
}

void Tweener::Kill(TweenHandle handle) { tweens_.erase(handle); }

void Tweener::Update() {
  const double now = scheduler_.Time();
  // A snapshot: end actions start and kill tweens while we walk.
  std::vector<TweenHandle> handles;
  handles.reserve(tweens_.size());
  for (const auto& entry : tweens_) handles.push_back(entry.first);
  for (TweenHandle handle : handles) {
    auto it = tweens_.find(handle);
    if (it == tweens_.end()) continue;
    Tween& tween = it->second;
    if (now < tween.start) continue;
    Element& element = *tween.element;
    if (!tween.begun) {
      // A delayed slide starts from wherever the element is when it begins, not where it was asked.
      tween.from = element.anchoredPosition;
      tween.begun = true;
    }
    const double elapsed = now - tween.start;
    const bool done = tween.duration <= 0.0f || elapsed >= tween.duration;
    if (done) {
      PlaceAt(element, tween.axis, tween.to);
      // Removed before the end action runs, so the action may start a new slide on this element and
      // the finished one can never report twice.
      std::function<void()> onComplete = std::move(tween.onComplete);
      tweens_.erase(it);
      if (onComplete) onComplete();
      continue;
    }
    const float share = Evaluate(tween.ease, static_cast<float>(elapsed / tween.duration));
    if (MovesX(tween.axis)) element.anchoredPosition.x = tween.from.x + (tween.to.x - tween.from.x) * share;
    if (MovesY(tween.axis)) element.anchoredPosition.y = tween.from.y + (tween.to.y - tween.from.y) * share;
  }
}

}  // namespace vornak::engine
