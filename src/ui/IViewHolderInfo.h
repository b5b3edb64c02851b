// What the recycling list needs of a row's holder: the row element, the index it shows and the
// index it showed before, and where it is in the list's life cycle.
#pragma once

#include "engine/widgets/Geometry.h"

namespace vornak::engine {
class Element;
}

namespace vornak::ui {

// Values as the game stores them.
enum class Status {
  SCRAP = 0,     // laid out for an index in or near the window
  CACHE = 1,     // left the window recently, still placed at its index
  RECYCLED = 2,  // hidden, in the pool or on its way out
};

class IViewHolderInfo {
 public:
  virtual ~IViewHolderInfo() = default;

  virtual int LastIndex() const = 0;
  virtual void SetLastIndex(int index) = 0;
  virtual int CurrentIndex() const = 0;
  virtual void SetCurrentIndex(int index) = 0;
  virtual Status GetStatus() const = 0;
  virtual void SetStatus(Status status) = 0;
  virtual engine::Element& ItemView() const = 0;
  virtual engine::Element& RowRect() const = 0;

  // Takes the row element out of the tree for good; the holder must not be used afterwards.
  virtual void Destroy() = 0;
  // True when no part of the row lies on the screen (the canvas rectangle of every root element).
  virtual bool IsHidden(const engine::Rect& screen = engine::kCanvas) const = 0;
};

}  // namespace vornak::ui
