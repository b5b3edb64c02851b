// Test helper: adds a child element of kind T at a position and size in canvas units.
#pragma once

#include <string>

#include "engine/widgets/Element.h"

namespace vornak::engine {

template <typename T>
T& Place(Element& parent, const std::string& name, Vec2 pos, Vec2 size) {
  T& e = parent.Add<T>(name);
  e.anchoredPosition = pos;
  e.sizeDelta = size;
  return e;
}

}  // namespace vornak::engine
