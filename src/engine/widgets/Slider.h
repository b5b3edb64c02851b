// A bar whose value runs from 0 (empty) to 1 (full); other values are kept but drawn clamped.
#pragma once

#include "engine/widgets/Element.h"

namespace vornak::engine {

class Slider : public Element {
 public:
  using Element::Element;
  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }

 private:
  float value_ = 0.0f;
};

}  // namespace vornak::engine
