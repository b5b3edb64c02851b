// Turns raw pointer and key events (canvas units) into what the widgets do: a tap is a press and a
// release on the same interactive element; a drag on a scroll area scrolls it; a quick horizontal
// drag to the right is the back swipe; typed text goes to the focused input field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/widgets/Geometry.h"

namespace vornak::engine {

class Dropdown;
class Element;
class InputField;
class Input;
class PreferenceStore;
class ScrollArea;

class PointerRouter {
 public:
  // A drag begins once the pointer has moved this far from the press; until then it is a tap.
  static constexpr float kDragThreshold = 20.0f;
  // The back swipe: this far to the right, at most half as far up or down, within this time.
  static constexpr float kSwipeDistance = 200.0f;
  static constexpr double kSwipeSeconds = 0.6;

  PointerRouter(Element& root, Input& input, Rect canvas = kCanvas)
      : root_(root), input_(input), canvas_(canvas) {}

  // Each event then runs as one transaction of this store.
  void SetStore(PreferenceStore* store) { store_ = store; }

  void PointerDown(Vec2 position, double time);
  void PointerMove(Vec2 position, double time);
  void PointerUp(Vec2 position, double time);
  // A wheel turn in canvas units: y > 0 away from the user (towards a list's top), x > 0 to the right.
  void Wheel(Vec2 position, Vec2 delta);
  void TextTyped(const std::string& text);
  void Backspace();
  // Runs the inertia of every shown scroll area; call once per frame with the frame's duration.
  // Only the list under the finger and the lists still coasting are touched.
  void Tick(float seconds);
  // The pointer is held, or a shown list is still coasting: frames have something to do.
  bool Busy() const;

  // The topmost visible interactive element under the point (later siblings draw on top). Anything
  // drawn (a background, a picture) takes the touch for its nearest interactive ancestor, or for
  // none, so a popup's backdrop keeps taps from the page below. Scroll areas clip their children.
  Element* HitTest(Vec2 position) const;
  // The rectangle option `index` of an open dropdown is drawn in, on this router's canvas.
  Rect OptionRect(const Dropdown& dropdown, int index) const;
  InputField* Focused() const { return focused_; }
  // Where typed text goes from now on (none: nowhere); keys move it as the focus moves.
  void FocusField(InputField* field) { Focus(field); }
  const Rect& Canvas() const { return canvas_; }
  // What a tap on the element does: a button's, toggle's or dropdown's Click(). Keys run it too.
  static void Activate(Element& target);

  // Told when a press or a wheel turn comes (the pointer is in use), and when a tap lands on an
  // element, before its action runs.
  std::function<void()> onPointerUsed;
  std::function<void(Element&)> onTapped;

 private:
  static constexpr int kOutside = -2;
  static constexpr int kCaption = -1;

  bool InTree(const Element* element) const;
  // Rebuilds the lists below when the tree has changed since they were made.
  void Refresh() const;
  Dropdown* OpenDropdown() const;
  // Where a point falls on an open dropdown: an option's index, kCaption or kOutside.
  int DropdownPart(const Dropdown& dropdown, Vec2 position) const;
  void Focus(InputField* field);
  // The focused field if it can still take keys.
  InputField* Typing();
  void ReleasePressed();
  // The finger left the list: it coasts on from here with the speed it had.
  void ReleaseArea(ScrollArea& area);
  void Tap(Element& target);
  void PointerUsed() const {
    if (onPointerUsed) onPointerUsed();
  }

  Element& root_;
  Input& input_;
  Rect canvas_;
  Element* pressed_ = nullptr;
  InputField* focused_ = nullptr;
  ScrollArea* dragArea_ = nullptr;    // the scroll area under the press, which takes a drag
  Dropdown* openDropdown_ = nullptr;  // open when the press came: the press belongs to its list
  int dropdownPart_ = kOutside;
  Vec2 downAt_{};
  Vec2 lastAt_{};
  double downTime_ = 0.0;
  bool down_ = false;
  bool dragging_ = false;
  PreferenceStore* store_ = nullptr;
  // Kept from one walk of the tree, until the tree or a visibility changes.
  mutable uint64_t revision_ = ~uint64_t{0};
  mutable std::unordered_set<const Element*> inTree_;
  mutable std::vector<Dropdown*> shownDropdowns_;  // in draw order
  // Lists released while moving; dropped once they stand still.
  std::vector<ScrollArea*> coasting_;
};

}  // namespace vornak::engine
