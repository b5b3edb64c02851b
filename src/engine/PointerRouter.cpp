#include "engine/PointerRouter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Toggle.h"

namespace vornak::engine {

namespace {

// What catches a touch: something drawn or something that reacts. A bare container is see-through.
bool CatchesTouch(const Element& element) {
  return element.Interactive() || element.background.has_value() || dynamic_cast<const Image*>(&element);
}

const Element* Topmost(const Element& element, Vec2 position, const Rect& canvas) {
  if (!element.ActiveSelf()) return nullptr;
  const bool inside = element.CanvasRect(canvas).Contains(position);
  // A scroll area shows its children only inside itself, so only there can they be touched.
  const bool clips = dynamic_cast<const ScrollArea*>(&element) != nullptr;
  if (inside || !clips) {
    const auto& children = element.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (const Element* hit = Topmost(**it, position, canvas)) return hit;
    }
  }
  return inside && CatchesTouch(element) ? &element : nullptr;
}

template <typename T>
T* NearestOfKind(Element* element) {
  for (Element* e = element; e; e = e->Parent()) {
    if (auto* typed = dynamic_cast<T*>(e)) return typed;
  }
  return nullptr;
}

// The visitor must not add or remove elements.
void ForEach(Element& element, bool shownOnly, const std::function<void(Element&)>& visit) {
  if (shownOnly && !element.ActiveSelf()) return;
  visit(element);
  for (const auto& child : element.Children()) ForEach(*child, shownOnly, visit);
}

}  // namespace

Element* PointerRouter::HitTest(Vec2 position) const {
  const Element* hit = Topmost(root_, position, canvas_);
  for (const Element* e = hit; e; e = e->Parent()) {
    if (e->Interactive()) return const_cast<Element*>(e);
  }
  return nullptr;
}

Rect PointerRouter::OptionRect(const Dropdown& dropdown, int index) const { return dropdown.OptionRect(canvas_, index); }

void PointerRouter::Refresh() const {
  if (revision_ == root_.TreeRevision()) return;
  revision_ = root_.TreeRevision();
  inTree_.clear();
  shownDropdowns_.clear();
  ForEach(root_, false, [&](Element& e) { inTree_.insert(&e); });
  ForEach(root_, true, [&](Element& e) {
    if (auto* dropdown = dynamic_cast<Dropdown*>(&e)) shownDropdowns_.push_back(dropdown);
  });
}

bool PointerRouter::InTree(const Element* element) const {
  // Rows of lists are destroyed while a finger may rest on them; a pointer kept from the press is
  // used only while it still names an element of the tree.
  if (!element) return false;
  Refresh();
  return inTree_.contains(element);
}

Dropdown* PointerRouter::OpenDropdown() const {
  Refresh();
  Dropdown* open = nullptr;
  for (Dropdown* dropdown : shownDropdowns_) {
    if (dropdown->Expanded()) open = dropdown;  // the last one drawn is on top
  }
  return open;
}

int PointerRouter::DropdownPart(const Dropdown& dropdown, Vec2 position) const {
  if (dropdown.CanvasRect(canvas_).Contains(position)) return kCaption;
  const int count = static_cast<int>(dropdown.Options().size());
  for (int i = 0; i < count; ++i) {
    if (OptionRect(dropdown, i).Contains(position)) return i;
  }
  return kOutside;
}

void PointerRouter::Focus(InputField* field) {
  if (focused_ && focused_ != field && InTree(focused_)) focused_->focused = false;
  focused_ = field;
  if (field) field->focused = true;
}

void PointerRouter::ReleasePressed() {
  if (auto* button = dynamic_cast<Button*>(InTree(pressed_) ? pressed_ : nullptr)) button->pressed = false;
}

void PointerRouter::PointerDown(Vec2 position, double time) {
  StoreTransaction scope(store_);
  if (down_) {
    // A second press with no release between (a lost event): the first gesture ends unheard.
    ReleasePressed();
    if (InTree(dragArea_)) ReleaseArea(*dragArea_);
  }
  down_ = true;
  PointerUsed();
  // The swipe detector blocks itself after a swipe so one gesture goes back one page; a new touch
  // is a new gesture.
  input_.ArmSwipe();
  dragging_ = false;
  downAt_ = lastAt_ = position;
  downTime_ = time;
  pressed_ = nullptr;
  dragArea_ = nullptr;
  // An open list lies above everything: the press is on one of its options, its caption, or the
  // rest of the screen, which only closes it.
  openDropdown_ = OpenDropdown();
  if (openDropdown_) {
    dropdownPart_ = DropdownPart(*openDropdown_, position);
    return;
  }
  pressed_ = HitTest(position);
  if (auto* button = dynamic_cast<Button*>(pressed_); button && button->Interactable()) {
    button->pressed = true;
  }
  dragArea_ = NearestOfKind<ScrollArea>(pressed_);
  if (dragArea_) dragArea_->OnPointerDown(position);
}

void PointerRouter::PointerMove(Vec2 position, double /*time*/) {
  StoreTransaction scope(store_);
  if (!down_) return;
  const Vec2 delta{position.x - lastAt_.x, position.y - lastAt_.y};
  lastAt_ = position;
  if (openDropdown_ || !InTree(dragArea_)) return;
  if (dragging_) {
    dragArea_->OnDrag(delta);
  } else if (std::hypot(position.x - downAt_.x, position.y - downAt_.y) > kDragThreshold) {
    // From here on it is a scroll, not a tap; the list follows from this point, without a jump.
    dragging_ = true;
    ReleasePressed();
  }
}

void PointerRouter::PointerUp(Vec2 position, double time) {
  StoreTransaction scope(store_);
  if (!down_) return;
  PointerMove(position, time);
  down_ = false;

  if (openDropdown_) {
    Dropdown* dropdown = InTree(openDropdown_) ? openDropdown_ : nullptr;
    openDropdown_ = nullptr;
    if (!dropdown) return;
    const int part = DropdownPart(*dropdown, position);
    if (part >= 0 && part == dropdownPart_) {
      if (onTapped) onTapped(*dropdown);
      dropdown->PickOption(part);
    } else if (part == kCaption && dropdownPart_ == kCaption) {
      if (onTapped) onTapped(*dropdown);
      dropdown->Click();
    } else {
      dropdown->SetExpanded(false);
    }
    return;
  }

  ScrollArea* area = InTree(dragArea_) ? dragArea_ : nullptr;
  Element* pressed = InTree(pressed_) ? pressed_ : nullptr;
  ReleasePressed();
  pressed_ = nullptr;
  dragArea_ = nullptr;

  const float dx = position.x - downAt_.x;
  const float dy = position.y - downAt_.y;
  // A sideways list owns sideways drags; anywhere else a quick one to the right means "back".
  const bool swiped = dx > kSwipeDistance && std::abs(dy) < dx / 2.0f && time - downTime_ <= kSwipeSeconds &&
                      !(area && area->ScrollsHorizontally());
  if (swiped) input_.ReportSwipeRight();
  const bool wasDrag = dragging_;
  dragging_ = false;
  if (area) ReleaseArea(*area);
  if (swiped || wasDrag) return;

  Element* target = pressed && HitTest(position) == pressed ? pressed : nullptr;
  Focus(dynamic_cast<InputField*>(target));
  if (!target) return;
  if (onTapped) onTapped(*target);
  Activate(*target);
}

void PointerRouter::Activate(Element& target) {
  if (auto* button = dynamic_cast<Button*>(&target)) {
    button->Click();
  } else if (auto* toggle = dynamic_cast<Toggle*>(&target)) {
    toggle->Click();
  } else if (auto* dropdown = dynamic_cast<Dropdown*>(&target)) {
    dropdown->Click();
  }
}

void PointerRouter::Wheel(Vec2 position, Vec2 delta) {
  StoreTransaction scope(store_);
  PointerUsed();
  if (OpenDropdown()) return;
  // Turning the wheel away from you goes up the list, so the content moves down.
  if (ScrollArea* area = NearestOfKind<ScrollArea>(HitTest(position))) area->OnScroll({-delta.x, -delta.y});
}

InputField* PointerRouter::Typing() {
  // A field whose page has been hidden no longer takes keys.
  if (focused_ && !(InTree(focused_) && focused_->ActiveInHierarchy())) Focus(nullptr);
  return focused_;
}

void PointerRouter::TextTyped(const std::string& text) {
  StoreTransaction scope(store_);
  if (InputField* field = Typing()) field->Type(text);
}

void PointerRouter::Backspace() {
  StoreTransaction scope(store_);
  if (InputField* field = Typing()) field->Backspace();
}

void PointerRouter::ReleaseArea(ScrollArea& area) {
  area.OnPointerUp();
  const bool moving = area.velocity.x != 0.0f || area.velocity.y != 0.0f;
  if (moving && std::ranges::find(coasting_, &area) == coasting_.end()) coasting_.push_back(&area);
}

void PointerRouter::Tick(float seconds) {
  if (!down_ && coasting_.empty()) return;
  // Collected first: moving a list lets its owner add and remove rows.
  std::vector<ScrollArea*> areas = coasting_;
  if (down_ && dragArea_ && std::ranges::find(areas, dragArea_) == areas.end()) areas.push_back(dragArea_);
  for (ScrollArea* area : areas) {
    if (InTree(area) && area->ActiveInHierarchy()) area->Tick(seconds);
  }
  // A list stays here while it moves; one hidden keeps its speed for when it is shown again.
  std::erase_if(coasting_, [this](ScrollArea* area) {
    return !InTree(area) || (area->velocity.x == 0.0f && area->velocity.y == 0.0f);
  });
}

bool PointerRouter::Busy() const {
  if (down_) return true;
  return std::ranges::any_of(coasting_, [this](ScrollArea* area) { return InTree(area) && area->ActiveInHierarchy(); });
}

}  // namespace vornak::engine
