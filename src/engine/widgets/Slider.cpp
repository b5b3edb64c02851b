#include "engine/widgets/Slider.h"

#include <algorithm>
#include <cmath>

namespace vornak::engine {

float Slider::DrawnValue() const {
  // A bar fed 0 ÷ 0 (the level bar at the top level) must still draw, and draw empty.
  if (std::isnan(value_)) return 0.0f;
  return std::clamp(value_, 0.0f, 1.0f);
}

void Slider::Adjust(int steps) {
  const float next = std::clamp(DrawnValue() + static_cast<float>(steps) * step, 0.0f, 1.0f);
  if (next == value_) return;
  value_ = next;
  auto handlers = onValueChanged;  // a handler may add handlers
  for (auto& handler : handlers) handler(value_);
}

}  // namespace vornak::engine
