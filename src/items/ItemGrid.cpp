/*
 * Places a container's children as a grid by overwriting their anchors, pivot, size and position.
 * The first child's size and the container's width give the gap, which then spaces the rows too.
 */
#include "items/ItemGrid.h"

#include <algorithm>
#include <stdexcept>

#include "engine/widgets/Element.h"

namespace vornak {

void ItemGrid::Arrange(engine::Element& container, int32_t columns) {
  if (columns < 1) throw std::invalid_argument("a grid needs at least one column");
  const auto& tiles = container.Children();
  if (tiles.empty()) return;
  // A copy, because the loop below writes to the first child's size as well.
  const engine::Vec2 tile = tiles.front()->sizeDelta;
  const float width = container.LayoutRect(engine::kCanvas).width;
  const auto across = static_cast<float>(columns);
  // The layout chooses the tile and container sizes; the gap is what is left between the columns.
  const float gap = columns > 1 ? std::max(0.0f, (width - across * tile.x) / (across - 1.0f)) : 0.0f;

  int32_t index = 0;
  for (const auto& child : tiles) {
    const auto column = static_cast<float>(index % columns);
    const auto row = static_cast<float>(index / columns);
    child->anchorMin = child->anchorMax = {0.0f, 1.0f};
    child->pivot = {0.0f, 1.0f};
    child->sizeDelta = tile;
    // Positions are measured from the container's top left corner with y pointing up, so lower
    // rows get a negative y.
    child->anchoredPosition = {column * (tile.x + gap), -row * (tile.y + gap)};
    ++index;
  }
  // Equal vertical anchors mean that sizeDelta.y is the height itself; with stretched anchors it
  // would be an offset to the parent's height.
  if (container.anchorMin.y == container.anchorMax.y) {
    // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
    const auto rows = static_cast<float>((index + columns - 1) / columns);
    container.sizeDelta.y = rows * tile.y + (rows - 1.0f) * gap;
  }
}

}  // namespace vornak
