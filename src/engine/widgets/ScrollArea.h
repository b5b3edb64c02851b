// A scroll area: the element itself is the viewport (children are clipped to it), its child named
// by `content` moves inside it. Drags move the content; on release it goes on with inertia and
// decelerates; it is kept within bounds (no elastic overshoot).
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::engine {

// Bounds: along an enabled axis the content moves only while it is larger than the viewport, and
// then only as far as keeps the viewport covered, as a phone list does: at the start its top (left)
// edge is at the viewport's top (left) edge, at the end its bottom (right) edge at the viewport's.
// Scrolling down a list moves the content up, so content.anchoredPosition.y grows. Sizes are taken
// from the layout on the standard canvas (kCanvas), with the content's own scale.
class ScrollArea : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "ScrollArea"; }
  bool Interactive() const override { return true; }

  // The moving child; its anchoredPosition is the scroll offset.
  Element* content = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // No bounds at all along the enabled axes: for an owner that keeps the content in range itself
  // (a recycling list whose content is only as large as the rows it keeps alive).
  bool unrestricted = false;
  // Share of the velocity kept after one second (0.135 keeps a flick short and soft).
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  // Content units per second, y upwards.
  Vec2 velocity{0.0f, 0.0f};

  // Pointer events in canvas units. A press stops a running flick; while the pointer is held, each
  // Tick measures the drag's velocity, which the release hands on to inertia.
  void OnPointerDown(Vec2 position);
  void OnDrag(Vec2 delta);
  void OnPointerUp();
  // A mouse wheel step: moves the content by delta × scrollSensitivity (y > 0 moves it up).
  void OnScroll(Vec2 delta);
  // Inertia: call every frame with the frame's duration.
  void Tick(float seconds);

  // 0 at the start (top / left), 1 at the end (bottom / right); 0 along an axis that cannot move.
  // Setting it moves the content and notifies.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  // Moves the content by delta (content units, y upwards) within bounds and notifies when it moved.
  // Hitting a bound stops the velocity along that axis.
  void MoveContent(Vec2 delta);
  bool Dragging() const { return dragging_; }
  // Whether the content can move along the axis at all (enabled, and larger than the viewport).
  bool ScrollsHorizontally() const;
  bool ScrollsVertically() const;

  std::vector<std::function<void(Vec2)>> onValueChanged;  // with NormalizedPosition()
  // Told after the area has handled the pointer event, for an owner that reacts to a finger on
  // the list (a running animated scroll stops when the list is touched).
  std::vector<std::function<void()>> onPointerDown;
  std::vector<std::function<void()>> onDrag;
  std::vector<std::function<void()>> onPointerUp;

 private:
  // How far the content has gone from its start along an axis, and how far it can go.
  struct Span {
    float offset = 0.0f;
    float range = 0.0f;
  };
  Span HorizontalSpan() const;
  Span VerticalSpan() const;
  void Clamp();
  void Notify();
  static void Tell(const std::vector<std::function<void()>>& listeners);
  bool dragging_ = false;
  Vec2 lastDelta_{0.0f, 0.0f};  // drag movement since the last Tick, in content units
};

}  // namespace vornak::engine
