// A bar whose value runs from 0 (empty) to 1 (full); other values are kept but drawn clamped.
// An adjustable one is a control: the arrow keys move its value by `step` while it has the focus.
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::engine {

class Slider : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "Slider"; }
  bool Interactive() const override { return adjustable; }
  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }
  // The share drawn: the value clamped to 0..1, and 0 for a value that is not a number.
  float DrawnValue() const;
  // Moves the drawn value by `steps` × step within 0..1 and notifies when it changed.
  void Adjust(int steps);

  bool adjustable = false;
  float step = 0.1f;
  std::vector<std::function<void(float)>> onValueChanged;

  Color fillColor{180, 40, 40, 255};
  Color trackColor{30, 24, 28, 255};

 private:
  float value_ = 0.0f;
};

}  // namespace vornak::engine
