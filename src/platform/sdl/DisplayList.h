// A cheap fingerprint of what a frame draws: every shown element's kind, rectangle, looks and shown
// values, in drawing order. Equal lists draw the same picture, so the window redraws and presents
// only when the list changes. Whatever SdlRenderer reads must be captured here too.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::sdl {

class DisplayList {
 public:
  void Capture(const engine::Element& root, const engine::Rect& canvas);
  void Clear() { words_.clear(); }
  bool Empty() const { return words_.empty(); }
  friend bool operator==(const DisplayList& a, const DisplayList& b) { return a.words_ == b.words_; }

  // Where the picture of `after` differs from that of `before`, on the canvas: the union of the
  // old and new rectangles of every element whose looks changed (empty when none did). Nullopt
  // when the tree's shape changed (an element shown, hidden, added or moved in the order) or an
  // open list changed, which can draw beyond its own rectangle: then all of it is redrawn.
  static std::optional<engine::Rect> ChangedArea(const DisplayList& before, const DisplayList& after);

 private:
  void Walk(const engine::Element& element, const engine::Rect& canvas);
  void AddWord(uint64_t word) { words_.push_back(word); }
  void AddFloat(float value);
  void AddColor(engine::Color color);
  void AddText(std::string_view text);

  // One shown element: where its words begin and the rectangle it draws in.
  struct Segment {
    const engine::Element* element;
    size_t begin;
    engine::Rect rect;
    bool spills;  // draws beyond its rectangle (an open list)
  };

  std::vector<uint64_t> words_;
  std::vector<Segment> segments_;
};

}  // namespace vornak::sdl
