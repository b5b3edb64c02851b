// A bar whose value runs from 0 (empty) to 1 (full); other values are kept but drawn clamped.
#pragma once

#include "engine/widgets/Element.h"

namespace vornak::engine {

class Slider : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "Slider"; }
  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }
  // The share drawn: the value clamped to 0..1, and 0 for a value that is not a number.
  float DrawnValue() const;

  Color fillColor{180, 40, 40, 255};
  Color trackColor{30, 24, 28, 255};

 private:
  float value_ = 0.0f;
};

}  // namespace vornak::engine
