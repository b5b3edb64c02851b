// A node of the widget tree: a name, children, a rectangle placed relative to its parent (anchors,
// pivot, anchored position, size, scale), an optional background, and a shown/hidden flag whose
// changes are announced to the node and to every descendant whose visibility changes with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/Geometry.h"

namespace vornak::engine {

class Element {
 public:
  explicit Element(std::string name) : name_(std::move(name)) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // The kind's name as layouts and the console's tree write it ("Element", "Label", "Button", ...).
  virtual const char* Kind() const { return "Element"; }

  const std::string& Name() const { return name_; }
  // Names are not checked for clashes here; lists rename their rows after the index they show.
  void SetName(std::string name) { name_ = std::move(name); }
  Element* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }

  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *child;
    Adopt(std::move(child));
    return ref;
  }
  // Takes a built subtree (a layout template's copy) as the last child.
  Element& Adopt(std::unique_ptr<Element> child);
  // Destroys a child and its subtree at once; nothing is announced, so a renderer or router must
  // not keep pointers into it. Throws std::invalid_argument when `child` is not a child of this.
  void RemoveChild(Element& child);
  void RemoveAllChildren();
  // Draw order among siblings: 0 is drawn first (under the others); an index past the end moves
  // the element to the end.
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);

  // Own flag; an element is visible on screen only when it and all its ancestors are shown.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Finds a descendant by a "/"-separated path of names; throws std::out_of_range naming the path.
  Element& Find(std::string_view path);
  Element* TryFind(std::string_view path);
  template <typename T>
  T& Get(std::string_view path) {
    auto* typed = dynamic_cast<T*>(&Find(path));
    if (!typed) throw std::out_of_range("element '" + std::string(path) + "' is not of the expected kind");
    return *typed;
  }
  std::string Path() const;
  // Counts every change of the tree this element is in (an element added, removed or moved, one
  // shown or hidden), so that whoever keeps lists of its elements knows when to rebuild them.
  uint64_t TreeRevision() const;
  // At scene load everything shown "becomes visible": announces it once for this subtree.
  void AnnounceShownAtLoad() {
    if (ActiveInHierarchy()) NotifyVisibility(true);
  }

  // Placement, as on a phone UI canvas: anchors and pivot are fractions of the parent's and own
  // rectangle; the anchored position is the pivot's offset from the anchor reference point; the
  // size is added to the anchors' extent (so with equal anchors it is the plain size).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 scale{1.0f, 1.0f};
  // The rectangle within the parent's, before scale; and on the canvas, with every ancestor's scale.
  Rect LocalRect(const Rect& parentRect) const;
  Rect CanvasRect(const Rect& canvas) const;
  // The rectangle children are laid out in: the chain of LocalRects from the canvas, no scale.
  Rect LayoutRect(const Rect& canvas) const;
  // This element's scale times every ancestor's: how much larger it is drawn than laid out.
  Vec2 CanvasScale() const;

  // Drawn behind the children when set.
  std::optional<Color> background;
  float cornerRadius = 0.0f;
  // Takes taps and drags for the elements under it (buttons, scroll areas, input fields...).
  virtual bool Interactive() const { return false; }
  // Keyboard and gamepad: paths (from here) of the descendants that take the focus first, in this
  // order, before the others in their reading order; and whether this one is drawn with the focus
  // frame (set by the focus manager, only while keys are in use).
  std::vector<std::string> focusOrder;
  bool focusFrame = false;

  // Called when the element becomes visible on screen, or stops being so.
  std::vector<std::function<void()>> onEnable;
  std::vector<std::function<void()>> onDisable;

 private:
  void NotifyVisibility(bool visible);
  void TreeChanged();
  std::string name_;
  Element* parent_ = nullptr;
  std::vector<std::unique_ptr<Element>> children_;
  bool active_ = true;
  uint64_t revision_ = 0;  // kept by the root
};

}  // namespace vornak::engine
