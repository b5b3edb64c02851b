#include "engine/FocusManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/Input.h"
#include "engine/PointerRouter.h"
#include "engine/PreferenceStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Slider.h"

namespace vornak::engine {

namespace {

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2.0f, r.y + r.height / 2.0f}; }

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x);
  const float bottom = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float top = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || top <= bottom) return std::nullopt;
  return Rect{left, bottom, right - left, top - bottom};
}

bool Within(const Element* element, const Element& ancestor) {
  for (const Element* e = element; e; e = e->Parent()) {
    if (e == &ancestor) return true;
  }
  return false;
}

// Pointer comparison only: `element` may be gone.
bool Holds(const Element& tree, const Element* element) {
  if (&tree == element) return true;
  for (const auto& child : tree.Children()) {
    if (Holds(*child, element)) return true;
  }
  return false;
}

const ScrollArea* ListOf(const Element& element) {
  for (const Element* e = element.Parent(); e; e = e->Parent()) {
    if (const auto* area = dynamic_cast<const ScrollArea*>(e)) return area;
  }
  return nullptr;
}

// Whether any of it shows through the scroll areas it lies in.
bool InView(const Element& element, const Rect& canvas) {
  std::optional<Rect> seen = element.CanvasRect(canvas);
  for (const Element* e = element.Parent(); e && seen; e = e->Parent()) {
    if (dynamic_cast<const ScrollArea*>(e)) seen = Intersect(*seen, e->CanvasRect(canvas));
  }
  return seen.has_value();
}

// A scroll area or an element naming an order keeps its controls together in the ring.
bool Groups(const Element& element) {
  return dynamic_cast<const ScrollArea*>(&element) != nullptr || !element.focusOrder.empty();
}

struct Unit {
  Element* key = nullptr;  // the control, or the group that holds the members
  Rect rect;
  std::vector<Element*> members;
  size_t rank = 0;
};

// Rows top to bottom, each left to right: a unit is in the row of the first one whose height its
// centre falls within.
void ReadingOrder(std::vector<Unit>& units) {
  std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
    const Vec2 ca = Centre(a.rect);
    const Vec2 cb = Centre(b.rect);
    return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
  });
  for (size_t i = 0; i < units.size();) {
    size_t j = i + 1;
    while (j < units.size() && Centre(units[j].rect).y >= units[i].rect.y) ++j;
    std::stable_sort(units.begin() + static_cast<std::ptrdiff_t>(i), units.begin() + static_cast<std::ptrdiff_t>(j),
                     [](const Unit& a, const Unit& b) { return Centre(a.rect).x < Centre(b.rect).x; });
    i = j;
  }
}

void Arrange(Element& scope, const std::vector<Element*>& items, const Rect& canvas, std::vector<Element*>& out) {
  std::vector<Unit> units;
  for (Element* item : items) {
    Element* group = nullptr;  // the outermost grouping element between the scope and the item
    for (Element* e = item->Parent(); e && e != &scope; e = e->Parent()) {
      if (Groups(*e)) group = e;
    }
    Element* key = group ? group : item;
    auto unit = std::find_if(units.begin(), units.end(), [key](const Unit& u) { return u.key == key; });
    if (unit == units.end()) {
      units.push_back({key, key->CanvasRect(canvas), {}, 0});
      unit = units.end() - 1;
    }
    if (group) unit->members.push_back(item);
  }
  const size_t unnamed = scope.focusOrder.size();
  for (Unit& unit : units) {
    unit.rank = unnamed;
    for (size_t i = 0; i < scope.focusOrder.size(); ++i) {
      const Element* named = scope.TryFind(scope.focusOrder[i]);
      if (named && Within(unit.key, *named)) {
        unit.rank = i;
        break;
      }
    }
  }
  ReadingOrder(units);
  std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.rank < b.rank; });
  for (const Unit& unit : units) {
    if (unit.members.empty()) {
      out.push_back(unit.key);
    } else {
      Arrange(*unit.key, unit.members, canvas, out);
    }
  }
}

}  // namespace

std::optional<NavKey> NavKeyFromName(std::string_view name) {
  static const std::pair<std::string_view, NavKey> kNames[] = {
      {"tab", NavKey::Tab},     {"shift+tab", NavKey::ShiftTab}, {"up", NavKey::Up},
      {"down", NavKey::Down},   {"left", NavKey::Left},          {"right", NavKey::Right},
      {"enter", NavKey::Enter}, {"space", NavKey::Space},        {"escape", NavKey::Escape}};
  for (const auto& [text, key] : kNames) {
    if (text == name) return key;
  }
  return std::nullopt;
}

FocusManager::FocusManager(Element& root, PointerRouter& pointer, Input& input)
    : root_(root), pointer_(pointer), input_(input) {
  pointer_.onPointerUsed = [this] { ShowFrame(false); };
  pointer_.onTapped = [this](Element& tapped) {
    if (Focusable(tapped)) SetFocus(&tapped, false);
  };
}

bool FocusManager::Focusable(const Element& element) {
  if (!element.Interactive() || dynamic_cast<const ScrollArea*>(&element)) return false;
  if (const auto* button = dynamic_cast<const Button*>(&element); button && !button->Interactable()) return false;
  return element.ActiveInHierarchy();
}

bool FocusManager::InTree(const Element* element) const { return element && Holds(root_, element); }

bool FocusManager::Uncovered(const Element& element) const {
  const Rect& canvas = pointer_.Canvas();
  // What shows of it through the scroll areas it lies in.
  std::optional<Rect> seen = element.CanvasRect(canvas);
  const ScrollArea* list = nullptr;
  std::optional<Rect> view;
  for (const Element* e = element.Parent(); e; e = e->Parent()) {
    const auto* area = dynamic_cast<const ScrollArea*>(e);
    if (!area) continue;
    const Rect rect = area->CanvasRect(canvas);
    if (!list) {
      list = area;
      view = rect;
    } else if (view) {
      view = Intersect(*view, rect);
    }
    if (seen) seen = Intersect(*seen, rect);
  }
  if (seen) return pointer_.HitTest(Centre(*seen)) == &element;
  // Scrolled out of its list: it can be scrolled back in while the list itself is not covered.
  if (!view) return false;
  const Element* hit = pointer_.HitTest(Centre(*view));
  return hit && Within(hit, *list);
}

std::vector<Element*> FocusManager::Collect(Element& layer, bool firstOnly) const {
  std::vector<Element*> found;
  std::function<void(Element&)> walk = [&](Element& e) {
    if (!e.ActiveSelf() || (firstOnly && !found.empty())) return;
    if (Focusable(e) && Uncovered(e)) found.push_back(&e);
    for (const auto& child : e.Children()) walk(*child);
  };
  if (layer.ActiveInHierarchy()) walk(layer);
  return found;
}

std::vector<Element*> FocusManager::CurrentLayers() const {
  return layers_ ? layers_() : std::vector<Element*>{&root_};
}

Element* FocusManager::TopLayer() const {
  for (Element* layer : CurrentLayers()) {
    if (layer && !Collect(*layer, true).empty()) return layer;
  }
  return nullptr;
}

std::vector<Element*> FocusManager::Ring() const {
  Element* layer = TopLayer();
  std::vector<Element*> ring;
  if (layer) Arrange(*layer, Collect(*layer, false), pointer_.Canvas(), ring);
  return ring;
}

Element* FocusManager::Focused() {
  // Down from the top: the focus stays while its layer is the first with anything to focus.
  Element* layer = nullptr;
  for (Element* candidate : CurrentLayers()) {
    if (!candidate || !candidate->ActiveInHierarchy()) continue;
    if (focused_ && Holds(*candidate, focused_) && Focusable(*focused_) && Uncovered(*focused_)) {
      layer_ = candidate;
      return focused_;
    }
    if (!Collect(*candidate, true).empty()) {
      layer = candidate;
      break;
    }
  }
  if (layer != layer_ && layer_) {
    // A layer still shown under the new one (a page under a popup, a page sliding out) keeps its
    // place; one that closed opens afresh next time.
    if (InTree(layer_) && layer_->ActiveInHierarchy() && InTree(focused_)) {
      remembered_[layer_] = focused_;
    } else {
      remembered_.erase(layer_);
    }
  }
  layer_ = layer;
  Element* next = nullptr;
  if (layer) {
    const std::vector<Element*> ring = Ring();
    auto memory = remembered_.find(layer);
    if (memory != remembered_.end() && std::find(ring.begin(), ring.end(), memory->second) != ring.end()) {
      next = memory->second;
    } else if (!ring.empty()) {
      next = ring.front();
    }
  }
  SetFocus(next, true);
  return focused_;
}

void FocusManager::SetFocus(Element* element, bool reveal) {
  // While the frame is hidden no element carries it: a tap costs no look through the tree.
  if (frameShown_ && focused_ != element && InTree(focused_)) focused_->focusFrame = false;
  focused_ = element;
  if (frameShown_) pointer_.FocusField(dynamic_cast<InputField*>(element));
  if (!element) return;
  element->focusFrame = frameShown_;
  if (reveal) ScrollIntoView(*element);
}

void FocusManager::ShowFrame(bool shown) {
  if (frameShown_ == shown) return;
  frameShown_ = shown;
  if (InTree(focused_)) focused_->focusFrame = shown;
}

void FocusManager::ScrollIntoView(Element& element) {
  const Rect& canvas = pointer_.Canvas();
  // The innermost list first: an outer one then brings the inner one's window in.
  for (Element* e = element.Parent(); e; e = e->Parent()) {
    auto* area = dynamic_cast<ScrollArea*>(e);
    if (!area || !area->content) continue;
    const Rect view = area->CanvasRect(canvas);
    const Rect r = element.CanvasRect(canvas);
    Vec2 move{0.0f, 0.0f};  // canvas units, y upwards
    if (r.y + r.height > view.y + view.height || r.height > view.height) {
      move.y = (view.y + view.height) - (r.y + r.height);  // the top edge down to the window's top
    } else if (r.y < view.y) {
      move.y = view.y - r.y;
    }
    if (r.x < view.x || r.width > view.width) {
      move.x = view.x - r.x;
    } else if (r.x + r.width > view.x + view.width) {
      move.x = (view.x + view.width) - (r.x + r.width);
    }
    if (move.x == 0.0f && move.y == 0.0f) continue;
    const Vec2 factor = area->CanvasScale();
    area->velocity = {0.0f, 0.0f};
    area->MoveContent({factor.x != 0.0f ? move.x / factor.x : 0.0f, factor.y != 0.0f ? move.y / factor.y : 0.0f});
  }
}

Element* FocusManager::Nearest(const std::vector<Element*>& ring, Element& from, Vec2 direction) const {
  const Rect& canvas = pointer_.Canvas();
  const Rect f = from.CanvasRect(canvas);
  const bool vertical = direction.y != 0.0f;
  const float sign = vertical ? direction.y : direction.x;
  auto lo = [vertical](const Rect& r) { return vertical ? r.y : r.x; };
  auto hi = [vertical](const Rect& r) { return vertical ? r.y + r.height : r.x + r.width; };
  auto mid = [vertical](const Rect& r) { return vertical ? r.y + r.height / 2.0f : r.x + r.width / 2.0f; };
  auto across = [vertical](const Rect& r) { return vertical ? r.x + r.width / 2.0f : r.y + r.height / 2.0f; };
  auto acrossLo = [vertical](const Rect& r) { return vertical ? r.x : r.y; };
  auto acrossHi = [vertical](const Rect& r) { return vertical ? r.x + r.width : r.y + r.height; };

  const ScrollArea* list = ListOf(from);
  Element* best = nullptr;
  std::tuple<int, float, float> bestScore{};
  for (Element* candidate : ring) {
    if (candidate == &from) continue;
    // Rows scrolled out of a list are where they would be; only a move within the list goes there.
    if (ListOf(*candidate) != list && !InView(*candidate, canvas)) continue;
    const Rect c = candidate->CanvasRect(canvas);
    const bool beyond = sign > 0.0f ? mid(c) > mid(f) + 0.5f && hi(c) > hi(f) : mid(c) < mid(f) - 0.5f && lo(c) < lo(f);
    if (!beyond) continue;
    const float gap = std::max(0.0f, sign > 0.0f ? lo(c) - hi(f) : lo(f) - hi(c));
    const float offset = std::abs(across(c) - across(f));
    // In line (overlapping across the direction) comes first; then the closest, weighting the
    // distance along the direction over the sideways one. Far more sideways than onwards is
    // another direction.
    const bool inLine = acrossLo(c) < acrossHi(f) && acrossLo(f) < acrossHi(c);
    if (!inLine && offset > 2.0f * std::abs(mid(c) - mid(f))) continue;
    const std::tuple<int, float, float> score{inLine ? 0 : 1, inLine ? gap : 13.0f * gap * gap + offset * offset,
                                              offset};
    if (!best || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

bool FocusManager::Steer(NavKey key) {
  const int sideways = key == NavKey::Right ? 1 : key == NavKey::Left ? -1 : 0;
  if (auto* dropdown = dynamic_cast<Dropdown*>(focused_)) {
    if (dropdown->Expanded()) {
      // The open list goes down from the caption.
      if (key == NavKey::Down || key == NavKey::Up) dropdown->MoveHighlight(key == NavKey::Down ? 1 : -1);
      return true;
    }
    if (sideways != 0) {
      dropdown->SetValue(dropdown->Value() + sideways);
      return true;
    }
  } else if (auto* slider = dynamic_cast<Slider*>(focused_); slider && sideways != 0) {
    slider->Adjust(sideways);
    return true;
  }
  return false;
}

void FocusManager::Move(NavKey key) {
  if (Steer(key)) return;
  if (auto* dropdown = dynamic_cast<Dropdown*>(focused_)) dropdown->SetExpanded(false);
  const std::vector<Element*> ring = Ring();
  if (ring.empty()) return;
  auto at = std::find(ring.begin(), ring.end(), focused_);
  if (key == NavKey::Tab || key == NavKey::ShiftTab) {
    const auto count = static_cast<std::ptrdiff_t>(ring.size());
    std::ptrdiff_t index = at == ring.end() ? 0 : at - ring.begin();
    if (at != ring.end()) index = (index + (key == NavKey::Tab ? 1 : count - 1)) % count;
    SetFocus(ring[static_cast<size_t>(index)], true);
    return;
  }
  if (at == ring.end()) {
    SetFocus(ring.front(), true);
    return;
  }
  const Vec2 direction = key == NavKey::Up     ? Vec2{0.0f, 1.0f}
                         : key == NavKey::Down ? Vec2{0.0f, -1.0f}
                         : key == NavKey::Left ? Vec2{-1.0f, 0.0f}
                                               : Vec2{1.0f, 0.0f};
  Element* next = Nearest(ring, *focused_, direction);
  // Leaving a list, or at its edge: a list that can still scroll on (a recycling one has no rows
  // beyond its window yet) scrolls one step, which brings the next rows in, and is looked at again.
  auto* list = const_cast<ScrollArea*>(ListOf(*focused_));
  if (list && list->content && (!next || !Within(next, *list))) {
    const Rect r = focused_->CanvasRect(pointer_.Canvas());
    const Vec2 factor = list->CanvasScale();
    const Vec2 step{factor.x != 0.0f ? r.width / factor.x : 0.0f, factor.y != 0.0f ? r.height / factor.y : 0.0f};
    const Vec2 before = list->content->anchoredPosition;
    list->velocity = {0.0f, 0.0f};
    // Going down a list moves its content up.
    list->MoveContent({-direction.x * step.x, -direction.y * step.y});
    if (list->content->anchoredPosition != before) {
      Element* inList = Nearest(Ring(), *focused_, direction);
      if (inList && Within(inList, *list)) next = inList;
    }
  }
  if (next) SetFocus(next, true);
}

void FocusManager::Activate() {
  if (!focused_) return;
  if (auto* dropdown = dynamic_cast<Dropdown*>(focused_)) {
    if (dropdown->Expanded()) {
      dropdown->PickOption(dropdown->Highlighted() >= 0 ? dropdown->Highlighted() : dropdown->Value());
    } else {
      dropdown->Click();
      dropdown->MoveHighlight(0);
    }
    return;
  }
  // Space is typed into a field; a field has nothing to press.
  if (dynamic_cast<InputField*>(focused_)) return;
  PointerRouter::Activate(*focused_);
}

void FocusManager::Press(NavKey key) {
  StoreTransaction scope(store_);
  Focused();
  const bool wasHidden = !frameShown_;
  ShowFrame(true);
  if (focused_) pointer_.FocusField(dynamic_cast<InputField*>(focused_));
  switch (key) {
    case NavKey::Escape:
      if (auto* dropdown = dynamic_cast<Dropdown*>(focused_); dropdown && dropdown->Expanded()) {
        dropdown->SetExpanded(false);
      } else {
        input_.PressBack();
      }
      return;
    case NavKey::Enter:
    case NavKey::Space:
      Activate();
      return;
    default:
      // The first key after the pointer shows where the focus is before moving it.
      if (wasHidden && focused_) return;
      Move(key);
      return;
  }
}

void FocusManager::Update() {
  if (frameShown_) Focused();
}

}  // namespace vornak::engine
