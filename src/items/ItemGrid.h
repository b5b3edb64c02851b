// Lays out a grid's tiles: rows of a fixed number of columns, left to right and top down, spread
// over the container's width with the same gap between rows as between columns. A container of a
// fixed height grows to hold its rows, so a scroll area's content scrolls exactly over them.
#pragma once

#include <cstdint>

namespace vornak {

namespace engine {
class Element;
}

class ItemGrid {
 public:
  // Every child of `container` is a tile of the first child's size.
  static void Arrange(engine::Element& container, int32_t columns);
};

}  // namespace vornak
