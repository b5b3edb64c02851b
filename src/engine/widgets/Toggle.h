// An on/off switch. A tap flips it and notifies; code can set it without notifying.
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::engine {

class Toggle : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "Toggle"; }
  bool Interactive() const override { return true; }

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void Click() { SetIsOn(!isOn_); }

  std::vector<std::function<void(bool)>> onValueChanged;
  Color onColor{196, 150, 60, 255};
  Color offColor{70, 60, 66, 255};

 private:
  bool isOn_ = false;
};

}  // namespace vornak::engine
