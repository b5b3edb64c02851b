/*
 * Implements the element tree: parents own their children, and each child points back to its
 * parent. Visibility changes travel down to active descendants, while structural changes are
 * counted at the root. Rectangles are computed on demand by walking up to the canvas, first
 * without scale as layout, then with the scales of the element and its ancestors applied for the
 * canvas result.
 */
#include "engine/widgets/Element.h"

#include <algorithm>
#include <stdexcept>

namespace vornak::engine {

namespace {

// Where an element's layout space lands on the canvas: canvas = offset + factor × layout, per axis.
// Scales compose down the tree, each around its own element's pivot.
struct Placement {
  Rect layout;
  Vec2 offset{0.0f, 0.0f};
  Vec2 factor{1.0f, 1.0f};
};

// Recurses to the root first, because both the layout rectangle and the scaling of an element
// build on its parent's. The parent's unscaled layout is passed on, so scale never changes how
// children are laid out.
Placement PlacementOf(const Element& element, const Rect& canvas) {
  Placement parent;
  parent.layout = canvas;
  if (element.Parent()) parent = PlacementOf(*element.Parent(), canvas);
  Placement own;
  own.layout = element.LocalRect(parent.layout);
  const float pivotX = own.layout.x + element.pivot.x * own.layout.width;
  const float pivotY = own.layout.y + element.pivot.y * own.layout.height;
  // q in own space -> pivot + scale × (q − pivot) in the parent's -> the parent's placement.
  own.factor = {parent.factor.x * element.scale.x, parent.factor.y * element.scale.y};
  // Chosen so that the pivot stays put: with an unscaled parent, pivot 100 and scale 2 the offset
  // is -100, so layout 100 lands on 100 and 150 on 200.
  own.offset = {parent.offset.x + parent.factor.x * (pivotX - element.scale.x * pivotX),
                parent.offset.y + parent.factor.y * (pivotY - element.scale.y * pivotY)};
  return own;
}

}  // namespace

bool Element::ActiveInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_) {
    if (!e->active_) return false;
  }
  return true;
}

void Element::SetActive(bool active) {
  if (active_ == active) return;
  // Under a hidden ancestor only the flag changes and no handler runs; when that ancestor is
  // shown, NotifyVisibility reaches this element if it is active by then.
  bool parentVisible = !parent_ || parent_->ActiveInHierarchy();
  active_ = active;
  TreeChanged();
  if (parentVisible) NotifyVisibility(active);
}

void Element::NotifyVisibility(bool visible) {
  // Copies: a handler may add handlers while we walk the list.
  auto handlers = visible ? onEnable : onDisable;
  for (auto& handler : handlers) handler();
  // By index: a handler may add or remove children of this element.
  for (size_t i = 0; i < children_.size(); ++i) {
    Element& child = *children_[i];
    // An inactive child was hidden before and stays hidden, so its whole subtree is skipped.
    if (child.active_) child.NotifyVisibility(visible);
  }
}

// Takes ownership and returns a reference that survives later changes to the list, since only the
// owning pointers move. No visibility handlers run here.
Element& Element::Adopt(std::unique_ptr<Element> child) {
  if (!child) throw std::invalid_argument("Adopt: no element given to '" + Path() + "'");
  if (child->parent_) throw std::invalid_argument("Adopt: '" + child->Path() + "' already has a parent");
  child->parent_ = this;
  children_.push_back(std::move(child));
  TreeChanged();
  return *children_.back();
}

void Element::RemoveChild(Element& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&child](const std::unique_ptr<Element>& c) { return c.get() == &child; });
  if (it == children_.end()) {
    throw std::invalid_argument("'" + child.Path() + "' is not a child of '" + Path() + "'");
  }
  // Out of the list before it dies, so its destructor never sees a half-removed sibling list.
  std::unique_ptr<Element> doomed = std::move(*it);
  children_.erase(it);
  TreeChanged();
}

void Element::RemoveAllChildren() {
  // The children are destroyed when this local goes out of scope, after the list is already empty
  // and the change is counted.
  std::vector<std::unique_ptr<Element>> doomed;
  doomed.swap(children_);
  TreeChanged();
}

size_t Element::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

void Element::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const size_t from = SiblingIndex();
  // The index is the place after the move: in A, B, C, D, moving A to 2 gives B, C, A, D. Larger
  // values mean the last place.
  const size_t to = std::min(index, siblings.size() - 1);
  std::unique_ptr<Element> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
  TreeChanged();
}

// Only the root's counter moves, so one number covers the whole tree. A subtree that is adopted is
// counted by its new root from then on.
void Element::TreeChanged() {
  Element* root = this;
  while (root->parent_) root = root->parent_;
  ++root->revision_;
}

uint64_t Element::TreeRevision() const {
  const Element* root = this;
  while (root->parent_) root = root->parent_;
  return root->revision_;
}

// An empty path gives this element itself. Among children with the same name the first one wins,
// and there is no backtracking to a later one if the rest of the path fails beneath it.
Element* Element::TryFind(std::string_view path) {
  Element* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Element* next = nullptr;
    for (auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return current;
}

Element& Element::Find(std::string_view path) {
  Element* found = TryFind(path);
  if (!found) throw std::out_of_range("no element '" + std::string(path) + "' under '" + Path() + "'");
  return *found;
}

std::string Element::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

Rect Element::LocalRect(const Rect& parentRect) const {
  const float anchorLeft = parentRect.x + anchorMin.x * parentRect.width;
  const float anchorRight = parentRect.x + anchorMax.x * parentRect.width;
  const float anchorBottom = parentRect.y + anchorMin.y * parentRect.height;
  const float anchorTop = parentRect.y + anchorMax.y * parentRect.height;
  // With both anchors equal, sizeDelta is the size itself; with anchors apart it is added to the
  // span. A parent 1000 wide with anchors 0 and 1 and sizeDelta -40 gives 960, starting at 20 when
  // the pivot is 0.5 and the position 0.
  const float width = anchorRight - anchorLeft + sizeDelta.x;
  const float height = anchorTop - anchorBottom + sizeDelta.y;
  // The pivot sits at the anchor rectangle's point at the pivot's fractions, moved by the position.
  const float pivotX = anchorLeft + (anchorRight - anchorLeft) * pivot.x + anchoredPosition.x;
  const float pivotY = anchorBottom + (anchorTop - anchorBottom) * pivot.y + anchoredPosition.y;
  return {pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
}

// Ignores every scale; CanvasRect gives the rectangle with scales applied.
Rect Element::LayoutRect(const Rect& canvas) const {
  const Rect parentRect = parent_ ? parent_->LayoutRect(canvas) : canvas;
  return LocalRect(parentRect);
}

// Can be negative on an axis when an odd number of scales along the way mirror it.
Vec2 Element::CanvasScale() const {
  Vec2 factor{1.0f, 1.0f};
  for (const Element* e = this; e; e = e->parent_) {
    factor.x *= e->scale.x;
    factor.y *= e->scale.y;
  }
  return factor;
}

Rect Element::CanvasRect(const Rect& canvas) const {
  const Placement placement = PlacementOf(*this, canvas);
  const Rect& r = placement.layout;
  Rect out{placement.offset.x + placement.factor.x * r.x, placement.offset.y + placement.factor.y * r.y,
           placement.factor.x * r.width, placement.factor.y * r.height};
  // A mirrored scale flips the corners; keep (x, y) the lower left so Contains still works.
  if (out.width < 0.0f) {
    // The width is still negative here: x 300 with width -100 becomes x 200 with width 100.
    out.x += out.width;
    out.width = -out.width;
  }
  if (out.height < 0.0f) {
    out.y += out.height;
    out.height = -out.height;
  }
  return out;
}

}  // namespace vornak::engine
