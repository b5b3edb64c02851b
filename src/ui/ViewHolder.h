// The usual holder of a recycling list's row: the row element, looked up as the kind the list's
// rows are built as (TView), with the indices and status the list keeps on it.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/widgets/Element.h"
#include "ui/IViewHolderInfo.h"

namespace vornak::ui {

template <typename TView = engine::Element>
class ViewHolder : public IViewHolderInfo {
 public:
  // Throws std::invalid_argument when the row is not a TView: a template of the wrong kind would
  // otherwise only show up as a crash while binding.
  explicit ViewHolder(engine::Element& row) : itemView(&LookUp(row)), rowRect(&row) {}

  int GetAdapterPosition() const { return current_index; }

  int LastIndex() const override { return last_index; }
  void SetLastIndex(int index) override { last_index = index; }
  int CurrentIndex() const override { return current_index; }
  void SetCurrentIndex(int index) override { current_index = index; }
  Status GetStatus() const override { return status; }
  void SetStatus(Status value) override { status = value; }
  engine::Element& ItemView() const override { return *itemView; }
  engine::Element& RowRect() const override { return *rowRect; }

  void Destroy() override {
    if (engine::Element* parent = rowRect->Parent()) parent->RemoveChild(*rowRect);
    itemView = nullptr;
    rowRect = nullptr;
  }

  // Any overlap counts as shown: a row wider than the screen has no corner on it and is still seen.
  bool IsHidden(const engine::Rect& screen = engine::kCanvas) const override {
    const engine::Rect r = rowRect->CanvasRect(screen);
    const bool overlaps = r.x <= screen.x + screen.width && r.x + r.width >= screen.x &&
                          r.y <= screen.y + screen.height && r.y + r.height >= screen.y;
    return !overlaps;
  }

  TView* itemView;
  engine::Element* rowRect;
  int last_index = 0;
  int current_index = 0;
  Status status = Status::SCRAP;

 private:
  static TView& LookUp(engine::Element& row) {
    auto* typed = dynamic_cast<TView*>(&row);
    if (!typed) throw std::invalid_argument("list row '" + row.Path() + "' is not of the kind its holder expects");
    return *typed;
  }
};

}  // namespace vornak::ui
