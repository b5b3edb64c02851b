#include "engine/widgets/Toggle.h"

namespace vornak::engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  auto handlers = onValueChanged;  // a handler may add handlers
  for (auto& handler : handlers) handler(isOn_);
}

}  // namespace vornak::engine
