#include "engine/widgets/ScrollArea.h"

#include <algorithm>
#include <cmath>

namespace vornak::engine {

namespace {

// Rounding slack: a content put back exactly at a bound must not count as beyond it.
constexpr float kSlack = 1e-3f;
// Below this speed (content units per second) a flick has visibly stopped.
constexpr float kRestSpeed = 1.0f;

// The content's rectangle in the viewport's layout rectangle `view`, its own scale applied around
// its pivot.
Rect ContentRect(const Rect& view, const Element& content) {
  const Rect r = content.LocalRect(view);
  const float pivotX = r.x + content.pivot.x * r.width;
  const float pivotY = r.y + content.pivot.y * r.height;
  return {pivotX + (r.x - pivotX) * content.scale.x, pivotY + (r.y - pivotY) * content.scale.y,
          r.width * content.scale.x, r.height * content.scale.y};
}

}  // namespace

ScrollArea::Span ScrollArea::HorizontalSpan() const {
  if (!content) return {};
  const Rect view = LayoutRect(kCanvas);
  const Rect c = ContentRect(view, *content);
  // Moving on to the right part of the content moves it left.
  return {view.x - c.x, c.width - view.width};
}

ScrollArea::Span ScrollArea::VerticalSpan() const {
  if (!content) return {};
  const Rect view = LayoutRect(kCanvas);
  const Rect c = ContentRect(view, *content);
  return {(c.y + c.height) - (view.y + view.height), c.height - view.height};
}

bool ScrollArea::ScrollsHorizontally() const {
  return horizontal && content && (unrestricted || HorizontalSpan().range > kSlack);
}

bool ScrollArea::ScrollsVertically() const {
  return vertical && content && (unrestricted || VerticalSpan().range > kSlack);
}

void ScrollArea::Notify() {
  auto handlers = onValueChanged;  // a handler may add handlers
  const Vec2 position = NormalizedPosition();
  for (auto& handler : handlers) handler(position);
}

void ScrollArea::Tell(const std::vector<std::function<void()>>& listeners) {
  auto handlers = listeners;  // a handler may add handlers
  for (auto& handler : handlers) handler();
}

void ScrollArea::Clamp() {
  if (!content || unrestricted) return;
  if (ScrollsHorizontally()) {
    const Span span = HorizontalSpan();
    const float kept = std::clamp(span.offset, 0.0f, span.range);
    if (std::abs(kept - span.offset) > kSlack) {
      content->anchoredPosition.x -= kept - span.offset;
      velocity.x = 0.0f;
    }
  }
  if (ScrollsVertically()) {
    const Span span = VerticalSpan();
    const float kept = std::clamp(span.offset, 0.0f, span.range);
    if (std::abs(kept - span.offset) > kSlack) {
      content->anchoredPosition.y += kept - span.offset;
      velocity.y = 0.0f;
    }
  }
}

void ScrollArea::MoveContent(Vec2 delta) {
  if (!content) return;
  const Vec2 before = content->anchoredPosition;
  if (ScrollsHorizontally()) {
    content->anchoredPosition.x += delta.x;
  } else {
    velocity.x = 0.0f;
  }
  if (ScrollsVertically()) {
    content->anchoredPosition.y += delta.y;
  } else {
    velocity.y = 0.0f;
  }
  Clamp();
  if (content->anchoredPosition != before) Notify();
}

void ScrollArea::OnPointerDown(Vec2 /*position*/) {
  // A finger on a moving list stops it, as on a phone.
  dragging_ = true;
  velocity = {0.0f, 0.0f};
  lastDelta_ = {0.0f, 0.0f};
  Tell(onPointerDown);
}

void ScrollArea::OnDrag(Vec2 delta) {
  // The content lives in this element's layout space, which every scale above shrinks or grows.
  const Vec2 factor = CanvasScale();
  const Vec2 moved{factor.x != 0.0f ? delta.x / factor.x : 0.0f, factor.y != 0.0f ? delta.y / factor.y : 0.0f};
  lastDelta_.x += moved.x;
  lastDelta_.y += moved.y;
  MoveContent(moved);
  Tell(onDrag);
}

void ScrollArea::OnPointerUp() {
  dragging_ = false;
  lastDelta_ = {0.0f, 0.0f};
  if (!inertia) velocity = {0.0f, 0.0f};
  Tell(onPointerUp);
}

void ScrollArea::OnScroll(Vec2 delta) { MoveContent({delta.x * scrollSensitivity, delta.y * scrollSensitivity}); }

void ScrollArea::Tick(float seconds) {
  if (!(seconds > 0.0f)) return;
  if (dragging_) {
    velocity = {lastDelta_.x / seconds, lastDelta_.y / seconds};
    lastDelta_ = {0.0f, 0.0f};
    return;
  }
  if (!inertia) {
    velocity = {0.0f, 0.0f};
    return;
  }
  if (velocity.x == 0.0f && velocity.y == 0.0f) return;
  MoveContent({velocity.x * seconds, velocity.y * seconds});
  const float keep = std::pow(decelerationRate, seconds);
  velocity.x *= keep;
  velocity.y *= keep;
  if (std::hypot(velocity.x, velocity.y) < kRestSpeed) velocity = {0.0f, 0.0f};
}

Vec2 ScrollArea::NormalizedPosition() const {
  Vec2 position{0.0f, 0.0f};
  if (ScrollsHorizontally()) {
    const Span span = HorizontalSpan();
    if (span.range > kSlack) position.x = span.offset / span.range;
  }
  if (ScrollsVertically()) {
    const Span span = VerticalSpan();
    if (span.range > kSlack) position.y = span.offset / span.range;
  }
  return position;
}

void ScrollArea::SetNormalizedPosition(Vec2 position) {
  if (!content) return;
  const Vec2 before = content->anchoredPosition;
  if (ScrollsHorizontally()) {
    const Span span = HorizontalSpan();
    if (span.range > kSlack) {
      content->anchoredPosition.x -= std::clamp(position.x, 0.0f, 1.0f) * span.range - span.offset;
    }
  }
  if (ScrollsVertically()) {
    const Span span = VerticalSpan();
    if (span.range > kSlack) {
      content->anchoredPosition.y += std::clamp(position.y, 0.0f, 1.0f) * span.range - span.offset;
    }
  }
  if (content->anchoredPosition != before) Notify();
}

}  // namespace vornak::engine
