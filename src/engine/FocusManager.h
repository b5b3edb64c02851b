// Playing without a pointer: one element of the top-most layer has the focus, keys and gamepads move
// it and activate it. The focus ring is every shown, uncovered control of that layer (buttons that
// can be pressed, toggles, dropdowns, input fields, adjustable sliders) in reading order: rows top
// to bottom, each left to right, a scroll area's controls together where the area is, and an
// element's `focusOrder` first. The frame around the focused element shows only while keys are in
// use; a press of the pointer hides it and a tap moves the focus to what was tapped.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/widgets/Geometry.h"

namespace vornak::engine {

class Element;
class Input;
class PointerRouter;
class PreferenceStore;

enum class NavKey { Tab, ShiftTab, Up, Down, Left, Right, Enter, Space, Escape };

// "tab", "shift+tab", "up", "down", "left", "right", "enter", "space", "escape".
std::optional<NavKey> NavKeyFromName(std::string_view name);

class FocusManager {
 public:
  // The layers the focus can be in, top-most first (open popups, overlays, the current page); the
  // first one with anything to focus holds the focus.
  using Layers = std::function<std::vector<Element*>()>;

  FocusManager(Element& root, PointerRouter& pointer, Input& input);
  FocusManager(const FocusManager&) = delete;
  FocusManager& operator=(const FocusManager&) = delete;

  void SetLayers(Layers layers) { layers_ = std::move(layers); }
  // Each key press then runs as one transaction of this store, as a tap does.
  void SetStore(PreferenceStore* store) { store_ = store; }

  // One key press: Tab and Shift+Tab go round the ring, the arrows to the nearest control in
  // their direction (or change a focused slider's or closed dropdown's value sideways, or go
  // through an open dropdown's options), Enter and Space do what a tap does, Escape closes an
  // open dropdown or else is the back key. While the frame is hidden a move only shows it.
  void Press(NavKey key);
  // Once a frame, after the frame's work: while the frame shows, it follows the focus into a
  // popup that opened and back when it closes.
  void Update();

  // The focused element, placed first if the one it had is gone, hidden or covered, or its layer
  // is no longer the top-most; null when nothing can take the focus.
  Element* Focused();
  // The ring of the top-most layer that has one, in order.
  std::vector<Element*> Ring() const;
  bool FrameShown() const { return frameShown_; }

  // Whether the element can take the focus at all: a shown control that reacts.
  static bool Focusable(const Element& element);

 private:
  std::vector<Element*> CurrentLayers() const;
  // The first layer with anything to focus.
  Element* TopLayer() const;
  // The layer's focusable, uncovered elements in tree order (only the first, when asked).
  std::vector<Element*> Collect(Element& layer, bool firstOnly) const;
  bool Uncovered(const Element& element) const;
  bool InTree(const Element* element) const;
  // Moves the focus to `element` (null: none), scrolling it into view when `reveal` is set.
  void SetFocus(Element* element, bool reveal);
  void ShowFrame(bool shown);
  void ScrollIntoView(Element& element);
  Element* Nearest(const std::vector<Element*>& ring, Element& from, Vec2 direction) const;
  void Move(NavKey key);
  void Activate();
  bool Steer(NavKey key);  // a focused dropdown or slider taking an arrow key; true when taken

  Element& root_;
  PointerRouter& pointer_;
  Input& input_;
  Layers layers_;
  Element* focused_ = nullptr;
  Element* layer_ = nullptr;
  // Where the focus was in each layer, to come back to when the layer is on top again.
  std::map<const Element*, Element*> remembered_;
  bool frameShown_ = false;
  PreferenceStore* store_ = nullptr;
};

}  // namespace vornak::engine
