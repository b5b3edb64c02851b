/*
 * Keeps a dropdown's value, caption and highlight in step with its option list. The value changes
 * only in SetValueWithoutNotify, which clamps it and rewrites the caption; SetValue adds the
 * handlers.
 */
#include "engine/widgets/Dropdown.h"

#include <algorithm>
#include <cmath>

namespace vornak::engine {

Rect Dropdown::OptionRect(const Rect& canvas, int index) const {
  const Rect caption = CanvasRect(canvas);
  const float height = optionHeight * std::abs(CanvasScale().y);
  // Rows go down from the caption's lower edge: with y 500 and height 130, option 0 starts at 370
  // and option 1 at 240.
  return {caption.x, caption.y - static_cast<float>(index + 1) * height, caption.width, height};
}

namespace {

int ClampIndex(int value, size_t count) {
  if (count == 0) return 0;
  return std::clamp(value, 0, static_cast<int>(count) - 1);
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  // A shorter list can move the value without telling the handlers, and any custom caption is
  // overwritten.
  SetValueWithoutNotify(value_);
}

void Dropdown::SetValue(int value) {
  const int before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping: with three options and value 2, SetValue(9) notifies nobody.
  if (value_ == before) return;
  auto handlers = onValueChanged;  // a handler may add handlers
  for (auto& handler : handlers) handler(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
  value_ = ClampIndex(value, options_.size());
  caption_ = options_.empty() ? std::string() : options_[static_cast<size_t>(value_)];
}

void Dropdown::PickOption(int index) {
  // Closed first: a handler that reopens or rebuilds the list sees it as the player left it.
  SetExpanded(false);
  SetValue(index);
}

void Dropdown::MoveHighlight(int steps) {
  if (!expanded_ || options_.empty()) return;
  // The first step starts from the chosen option; later ones stop at either end without wrapping.
  const int from = highlighted_ >= 0 ? highlighted_ : value_;
  highlighted_ = ClampIndex(from + steps, options_.size());
}

}  // namespace vornak::engine
