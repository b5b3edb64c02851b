// A cheap fingerprint of what a frame draws: every shown element's kind, rectangle, looks and shown
// values, in drawing order. Equal lists draw the same picture, so the window redraws and presents
// only when the list changes. Whatever SdlRenderer reads must be captured here too.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::sdl {

class DisplayList {
 public:
  void Capture(const engine::Element& root, const engine::Rect& canvas);
  void Clear() { words_.clear(); }
  bool Empty() const { return words_.empty(); }
  friend bool operator==(const DisplayList&, const DisplayList&) = default;

 private:
  void Walk(const engine::Element& element, const engine::Rect& canvas);
  void AddWord(uint64_t word) { words_.push_back(word); }
  void AddFloat(float value);
  void AddColor(engine::Color color);
  void AddText(std::string_view text);

  std::vector<uint64_t> words_;
};

}  // namespace vornak::sdl
