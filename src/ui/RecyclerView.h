// A scrolling list that keeps only the rows in and near the visible window alive and reuses the
// rows that scroll away, so a list of any length costs a handful of row elements.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Rounding.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/Geometry.h"
#include "engine/widgets/ScrollArea.h"
#include "ui/IViewHolderInfo.h"
#include "ui/ViewHolder.h"

namespace vornak::ui {

// Values as the game stores them.
enum class Orientation {
  VERTICAL = 0,
  HORIZONTAL = 1,
};

// Rows are stacked along one axis inside a child element "Grid" that the list's scroll area moves.
// A row lives in exactly one of AttachedScrap (laid out in or near the window), Cache (left the
// window lately, still in place) or the pool (hidden, waiting for another index); a row pushed out
// of a full pool is destroyed.
//
// T is the concrete holder: an IViewHolderInfo made from a row element, usually a ViewHolder<...>.
// A list derives from RecyclerView<T>::Adapter and supplies GetItemCount, OnCreateViewHolder and
// OnBindViewHolder. The list starts up in Awake: register it with the frame loop, or call Awake.
template <typename T>
class RecyclerView : public engine::Component {
 public:
  class Adapter;

  // The recycled rows, oldest first. A full pool makes room for a newer row by destroying the
  // oldest one, so what it keeps is bounded however far the list is scrolled.
  class Pool {
   public:
    Pool(int capacity, int cacheCapacity) : poolSize(capacity), cacheSize(cacheCapacity) {}

    void Throw(std::unique_ptr<T> holder) {
      if (static_cast<int>(Scrap.size()) < poolSize) {
        Scrap.push_back(std::move(holder));
        return;
      }
      // A pool of no room (size 0 or less) keeps nothing: the newcomer itself goes.
      if (Scrap.empty()) {
        holder->Destroy();
        return;
      }
      std::unique_ptr<T> oldest = std::move(Scrap.front());
      Scrap.pop_front();
      Scrap.push_back(std::move(holder));
      oldest->Destroy();
    }
    std::unique_ptr<T> GetFromPool() {
      if (Scrap.empty()) return nullptr;
      std::unique_ptr<T> oldest = std::move(Scrap.front());
      Scrap.pop_front();
      return oldest;
    }
    bool IsFull() const { return static_cast<int>(Scrap.size()) >= poolSize; }

    int poolSize;
    int cacheSize;
    std::deque<std::unique_ptr<T>> Scrap;
  };

  // Geometry and scrolling. The grid's offset is its anchored position on the list's axis; the
  // "distance" is that offset signed so that it grows from 0 at the start towards LIMIT_BOTTOM at
  // the end in every orientation (the offset itself is negative for vertical reversed and for
  // horizontal lists).
  class LayoutManager {
   public:
    LayoutManager(RecyclerView& owner, Orientation axis) : orientation(axis), recyclerView(owner) {}

    // Builds "Grid" in the list's scroll area and wires the scroll area to the list.
    void Create();
    // Measures `row` (none for an empty list), sets LIMIT_BOTTOM and brings row `pos` to the
    // start edge.
    void OnDataChange(const T* row, int pos);

    // The step from one row to the next, on the list's axis only.
    engine::Vec2 GetRowSize() const;
    int GetScreenListSize() const;
    int GetFirstPosition() const;
    void ClampList();
    // True when the list has no items or at least one attached row is on screen.
    bool IsStateValid() const;
    // Rebuilds at the last index when the grid has been scrolled past the end, else at index 0.
    void Invalidate();

    // The row's pivot and position for the index it shows.
    void Place(const T& holder) const;

    bool Vertical() const { return orientation == Orientation::VERTICAL; }
    float RowLength() const {
      const engine::Vec2 size = GetRowSize();
      return Vertical() ? size.y : size.x;
    }
    // The largest distance. A list shorter than its viewport has a negative LIMIT_BOTTOM; it stays
    // at its start rather than being pulled up (or left) so that its rows hug the far edge.
    float EndLimit() const { return LIMIT_BOTTOM > 0.0f ? LIMIT_BOTTOM : 0.0f; }
    float Offset() const { return Vertical() ? Grid->anchoredPosition.y : Grid->anchoredPosition.x; }
    float Distance() const { return Sign() * Offset(); }
    // Moves the grid and resets its size on the axis, as every move of it does.
    void SetDistance(float distance);

    Orientation orientation;
    engine::Vec2 RowDimension{0.0f, 0.0f};
    engine::Vec2 RowScale{1.0f, 1.0f};
    engine::ScrollArea* scrollArea = nullptr;
    // The list's own element, also the viewport. Our elements are their own rectangles.
    engine::Element* SelfRect = nullptr;
    engine::Element* Grid = nullptr;
    float LIMIT_BOTTOM = 0.0f;
    bool IsCreating = false;
    bool isDraging = false;
    bool isClickDown = false;
    RecyclerView& recyclerView;

   private:
    // +1 where scrolling on moves the grid up or right, -1 where it moves it down or left.
    float Sign() const {
      const bool positive = Vertical() != recyclerView.IsReverse;
      return positive ? 1.0f : -1.0f;
    }
  };

  // `list` is the page element the list fills: a scroll area, or any element, which then gets a
  // stretched scroll area "Viewport" of its own. `screenSize` is the screen in layout units; the
  // rows that fit on it decide how many stay alive.
  RecyclerView(engine::Element& list, engine::Scheduler& scheduler, engine::Vec2 screenSize = {1080.0f, 2160.0f})
      : list_(list),
        scheduler_(scheduler),
        screen_{-screenSize.x / 2.0f, -screenSize.y / 2.0f, screenSize.x, screenSize.y} {}
  ~RecyclerView() override { scheduler_.Cancel(scrollRoutine_); }
  RecyclerView(const RecyclerView&) = delete;
  RecyclerView& operator=(const RecyclerView&) = delete;

  // Start-up: clears the list element, builds the grid and lays out the rows from index 0.
  // Throws std::logic_error the second time.
  void Awake() override;

  virtual int GetItemCount() const = 0;

  // "Attached: {0,1,} Cache: {} Pool: {}": the indices of the rows in each set.
  std::string ToString() const;

  const engine::Rect& Screen() const { return screen_; }
  engine::Element& List() const { return list_; }

  // Authored per list, before start-up; the sizes and the spacing are read again at every rebuild.
  float decelerationRate = 0.5f;
  Orientation orientation = Orientation::VERTICAL;
  engine::Vec2 Spacing{0.0f, 0.0f};
  bool IsReverse = false;
  int PoolSize = 3;
  int CacheSize = 3;

  // Kept by the list; read them, never change them.
  Pool pool{3, 3};
  std::vector<std::unique_ptr<T>> AttachedScrap;
  std::deque<std::unique_ptr<T>> Cache;          // oldest first
  std::unique_ptr<LayoutManager> layoutManager;  // made at start-up

 protected:
  // Builds a new row as a child of `parent` (the grid: our elements cannot change parent) and
  // returns it; the list wraps it in a T.
  virtual engine::Element& OnCreateViewHolder(engine::Element& parent) = 0;
  // Fills the row for item `index`. Called only when a row takes a new index.
  virtual void OnBindViewHolder(T& holder, int index) = 0;

 private:
  // The animated scroll's speed in layout units per frame.
  static constexpr float kSmoothStep = 50.0f;

  LayoutManager& Layout() const {
    if (!layoutManager) throw std::logic_error("RecyclerView on '" + list_.Path() + "' used before start-up");
    return *layoutManager;
  }

  void OnDataChange(int pos);
  std::unique_ptr<T> CreateViewHolder(int index);
  // Makes the row the grid's last (or first) child, named after its index, shown and placed.
  void AttachRow(T& holder, bool up);
  void AddToAttachedScrap(std::unique_ptr<T> holder, bool up);
  void OnScroll();
  void UpdateScrap();
  std::unique_ptr<T> TryGetViewHolderForPosition(int index);
  void ThrowToCache(std::unique_ptr<T> holder);
  void ThrowToPool(std::unique_ptr<T> holder);

  // One scrolling routine at a time: two animations would pull the grid against each other.
  void StartScrollRoutine(engine::Routine routine);
  engine::Routine ScrollToRoutine(int position);
  engine::Routine SmoothScrollRoutine(float target);

  engine::Element& list_;
  engine::Scheduler& scheduler_;
  engine::Rect screen_;
  engine::TimerHandle scrollRoutine_ = 0;
  // The scroll area's handlers hold this weakly, so a list that goes before its element is not
  // called any more.
  std::shared_ptr<RecyclerView*> alive_ = std::make_shared<RecyclerView*>(this);
};

// The list as its users see it: the three row operations to supply, and scrolling.
template <typename T>
class RecyclerView<T>::Adapter : public RecyclerView<T> {
 public:
  using RecyclerView<T>::RecyclerView;

  // Rebuilds from index 0.
  void NotifyDatasetChanged() { this->OnDataChange(0); }
  // Jumps: row `position` is at the start edge (or the list at its end) from the next frame.
  void ScrollTo(int position) { this->StartScrollRoutine(this->ScrollToRoutine(position)); }
  // Animates, 50 units a frame, until row `position` reaches the start edge; a touch stops it.
  void SmothScrollTo(int position) {
    const float target = this->Layout().RowLength() * static_cast<float>(position);
    this->StartScrollRoutine(this->SmoothScrollRoutine(target));
  }
  // Animates to a fraction of the scroll range: the component on the list's axis times LIMIT_BOTTOM.
  void ScrollBy(engine::Vec2 fraction) {
    const LayoutManager& layout = this->Layout();
    const float share = layout.Vertical() ? fraction.y : fraction.x;
    this->StartScrollRoutine(this->SmoothScrollRoutine(share * layout.LIMIT_BOTTOM));
  }
};

// ---- RecyclerView ----

template <typename T>
void RecyclerView<T>::Awake() {
  if (layoutManager) throw std::logic_error("RecyclerView on '" + list_.Path() + "' started twice");
  layoutManager = std::make_unique<LayoutManager>(*this, orientation);
  if (auto* area = dynamic_cast<engine::ScrollArea*>(&list_)) area->content = nullptr;
  list_.RemoveAllChildren();
  layoutManager->Create();
  OnDataChange(0);
}

template <typename T>
std::string RecyclerView<T>::ToString() const {
  std::string text = "Attached: {";
  for (const auto& holder : AttachedScrap) text += std::to_string(holder->CurrentIndex()) + ",";
  text += "} Cache: {";
  for (const auto& holder : Cache) text += std::to_string(holder->CurrentIndex()) + ",";
  text += "} Pool: {";
  for (const auto& holder : pool.Scrap) text += std::to_string(holder->CurrentIndex()) + ",";
  text += "}";
  return text;
}

template <typename T>
void RecyclerView<T>::OnDataChange(int pos) {
  LayoutManager& layout = Layout();
  layout.IsCreating = true;
  // Also when a row operation throws: a list stuck "creating" would never follow the finger again.
  struct Done {
    bool& creating;
    ~Done() { creating = false; }
  } done{layout.IsCreating};

  const int count = GetItemCount();
  const bool accepted = count > 0 ? pos >= 0 && pos < count : pos == 0;
  if (!accepted) return;

  AttachedScrap.clear();
  Cache.clear();
  pool = Pool(PoolSize, CacheSize);
  layout.Grid->RemoveAllChildren();

  T* first = nullptr;
  if (count > 0) {
    std::unique_ptr<T> holder = CreateViewHolder(pos);
    first = holder.get();
    AddToAttachedScrap(std::move(holder), true);
    OnBindViewHolder(*first, pos);
  }
  layout.OnDataChange(first, pos);
  // It was placed before the row could be measured; with a new row size it would sit off its slot.
  if (first) layout.Place(*first);

  const int onScreen = layout.GetScreenListSize();
  for (int i = pos + 1; i < count && i - pos <= onScreen; ++i) {
    std::unique_ptr<T> holder = CreateViewHolder(i);
    T& row = *holder;
    AddToAttachedScrap(std::move(holder), true);
    OnBindViewHolder(row, i);
  }
  layout.ClampList();
}

template <typename T>
std::unique_ptr<T> RecyclerView<T>::CreateViewHolder(int index) {
  static_assert(std::is_base_of_v<IViewHolderInfo, T>, "a list's holder is an IViewHolderInfo");
  static_assert(std::is_constructible_v<T, engine::Element&>, "a list's holder is made from its row element");
  engine::Element& grid = *Layout().Grid;
  engine::Element& row = OnCreateViewHolder(grid);
  if (row.Parent() != &grid) {
    throw std::logic_error("OnCreateViewHolder of the list on '" + list_.Path() +
                           "' must build its row under the element it is given");
  }
  std::unique_ptr<T> holder;
  try {
    holder = std::make_unique<T>(row);
  } catch (...) {
    grid.RemoveChild(row);  // no row the list does not hold is left behind
    throw;
  }
  holder->SetCurrentIndex(index);
  holder->SetLastIndex(index);
  holder->SetStatus(Status::SCRAP);
  return holder;
}

template <typename T>
void RecyclerView<T>::AttachRow(T& holder, bool up) {
  engine::Element& view = holder.ItemView();
  view.SetSiblingIndex(up ? std::numeric_limits<size_t>::max() : 0);
  view.SetName(std::to_string(holder.CurrentIndex()));
  view.SetActive(true);
  Layout().Place(holder);
}

template <typename T>
void RecyclerView<T>::AddToAttachedScrap(std::unique_ptr<T> holder, bool up) {
  AttachRow(*holder, up);
  AttachedScrap.push_back(std::move(holder));
}

template <typename T>
void RecyclerView<T>::OnScroll() {
  if (Layout().IsCreating) return;
  UpdateScrap();
  Layout().ClampList();
}

template <typename T>
void RecyclerView<T>::UpdateScrap() {
  const LayoutManager& layout = Layout();
  const int first = layout.GetFirstPosition();
  const int last = first + layout.GetScreenListSize() + 3;
  std::vector<std::unique_ptr<T>> collected;
  collected.reserve(static_cast<size_t>(std::max(0, last - first + 2)));
  for (int i = first - 1; i <= last; ++i) {
    if (std::unique_ptr<T> holder = TryGetViewHolderForPosition(i)) collected.push_back(std::move(holder));
  }
  // What was not taken back has left the window.
  std::vector<std::unique_ptr<T>> left = std::move(AttachedScrap);
  AttachedScrap = std::move(collected);
  for (auto& holder : left) ThrowToCache(std::move(holder));
}

template <typename T>
std::unique_ptr<T> RecyclerView<T>::TryGetViewHolderForPosition(int index) {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  const auto showing = [index](const std::unique_ptr<T>& holder) { return holder->CurrentIndex() == index; };

  if (auto it = std::find_if(AttachedScrap.begin(), AttachedScrap.end(), showing); it != AttachedScrap.end()) {
    std::unique_ptr<T> holder = std::move(*it);
    AttachedScrap.erase(it);
    return holder;
  }
  if (auto it = std::find_if(Cache.begin(), Cache.end(), showing); it != Cache.end()) {
    std::unique_ptr<T> holder = std::move(*it);
    Cache.erase(it);
    // Back in the window, with the index and contents it already has.
    holder->SetStatus(Status::SCRAP);
    return holder;
  }

  std::unique_ptr<T> holder = pool.GetFromPool();
  if (holder) {
    holder->SetStatus(Status::SCRAP);
    holder->SetLastIndex(holder->CurrentIndex());
    holder->SetCurrentIndex(index);
  } else {
    holder = CreateViewHolder(index);
  }
  AttachRow(*holder, true);
  OnBindViewHolder(*holder, index);
  return holder;
}

template <typename T>
void RecyclerView<T>::ThrowToCache(std::unique_ptr<T> holder) {
  holder->SetStatus(Status::CACHE);
  Cache.push_back(std::move(holder));
  if (static_cast<int>(Cache.size()) > CacheSize) {
    std::unique_ptr<T> oldest = std::move(Cache.front());
    Cache.pop_front();
    ThrowToPool(std::move(oldest));
  }
}

template <typename T>
void RecyclerView<T>::ThrowToPool(std::unique_ptr<T> holder) {
  holder->SetStatus(Status::RECYCLED);
  holder->ItemView().SetActive(false);
  pool.Throw(std::move(holder));
}

template <typename T>
void RecyclerView<T>::StartScrollRoutine(engine::Routine routine) {
  LayoutManager& layout = Layout();
  if (scheduler_.IsActive(scrollRoutine_)) {
    scheduler_.Cancel(scrollRoutine_);
    layout.scrollArea->inertia = true;
  }
  scrollRoutine_ = scheduler_.StartRoutine(std::move(routine));
}

template <typename T>
engine::Routine RecyclerView<T>::ScrollToRoutine(int position) {
  LayoutManager& layout = Layout();
  layout.scrollArea->inertia = false;
  OnDataChange(position);
  co_await engine::WaitFrame{};
  OnScroll();
  layout.scrollArea->inertia = true;
}

template <typename T>
engine::Routine RecyclerView<T>::SmoothScrollRoutine(float target) {
  LayoutManager& layout = Layout();
  layout.scrollArea->inertia = false;
  // A target the clamp would never let the grid reach would keep the animation going for ever.
  const float end = layout.EndLimit();
  target = std::clamp(target, 0.0f, end);
  const bool down = layout.Distance() > target;
  for (;;) {
    co_await engine::WaitFrame{};
    if (layout.isClickDown) break;
    const float distance = layout.Distance();
    if (down ? distance <= target : distance >= target) break;
    const float next = down ? distance - kSmoothStep : distance + kSmoothStep;
    if (next > end) {
      layout.SetDistance(end);
      OnScroll();
      break;
    }
    layout.SetDistance(next);
    OnScroll();
  }
  layout.scrollArea->inertia = true;
}

// ---- LayoutManager ----

template <typename T>
void RecyclerView<T>::LayoutManager::Create() {
  engine::Element& list = recyclerView.list_;
  SelfRect = &list;
  scrollArea = dynamic_cast<engine::ScrollArea*>(&list);
  if (!scrollArea) {
    scrollArea = &list.Add<engine::ScrollArea>("Viewport");
    scrollArea->anchorMin = {0.0f, 0.0f};
    scrollArea->anchorMax = {1.0f, 1.0f};
    scrollArea->pivot = {0.5f, 0.5f};
    scrollArea->anchoredPosition = {0.0f, 0.0f};
    scrollArea->sizeDelta = {0.0f, 0.0f};
  }

  Grid = &scrollArea->Add<engine::Element>("Grid");
  const bool reverse = recyclerView.IsReverse;
  if (Vertical() && !reverse) {
    Grid->anchorMin = {0.0f, 0.0f};
    Grid->anchorMax = {1.0f, 1.0f};
    Grid->pivot = {0.5f, 1.0f};
  } else if (Vertical()) {
    Grid->anchorMin = Grid->anchorMax = Grid->pivot = {0.5f, 0.0f};
  } else if (!reverse) {
    Grid->anchorMin = Grid->anchorMax = Grid->pivot = {0.0f, 0.5f};
  } else {
    Grid->anchorMin = Grid->anchorMax = Grid->pivot = {1.0f, 0.5f};
  }
  Grid->anchoredPosition = {0.0f, 0.0f};
  Grid->sizeDelta = {0.0f, 0.0f};
  Grid->scale = {1.0f, 1.0f};

  // The list keeps the grid in range itself: the grid is only as large as nothing.
  scrollArea->content = Grid;
  scrollArea->unrestricted = true;
  scrollArea->inertia = true;
  scrollArea->decelerationRate = recyclerView.decelerationRate;
  scrollArea->scrollSensitivity = 5.0f;
  scrollArea->vertical = Vertical();
  scrollArea->horizontal = !Vertical();

  std::weak_ptr<RecyclerView*> alive = recyclerView.alive_;
  scrollArea->onValueChanged.push_back([alive](engine::Vec2) {
    if (auto owner = alive.lock()) (*owner)->OnScroll();
  });
  scrollArea->onPointerUp.push_back([alive] {
    if (auto owner = alive.lock()) (*owner)->layoutManager->isDraging = (*owner)->layoutManager->isClickDown = false;
  });
  scrollArea->onPointerDown.push_back([alive] {
    if (auto owner = alive.lock()) (*owner)->layoutManager->isClickDown = true;
  });
  scrollArea->onDrag.push_back([alive] {
    if (auto owner = alive.lock()) (*owner)->layoutManager->isDraging = true;
  });

  // All but invisible, so that a touch between rows still lands on the list.
  if (!list.background) list.background = engine::Color{0, 0, 0, 3};
  // Our scroll areas clip their children: rows never show outside the list.
}

template <typename T>
void RecyclerView<T>::LayoutManager::OnDataChange(const T* row, int pos) {
  if (row) {
    const engine::Rect rect = row->RowRect().LayoutRect(recyclerView.screen_);
    RowDimension = {rect.width, rect.height};
    RowScale = row->RowRect().scale;
  }
  const float rowLength = RowLength();
  const engine::Rect own = SelfRect->LayoutRect(recyclerView.screen_);
  const float ownLength = Vertical() ? own.height : own.width;
  const float spacing = Vertical() ? recyclerView.Spacing.y : recyclerView.Spacing.x;
  const float all = rowLength * static_cast<float>(recyclerView.GetItemCount());
  LIMIT_BOTTOM = all - ownLength - spacing;
  SetDistance(rowLength * static_cast<float>(pos));
}

template <typename T>
engine::Vec2 RecyclerView<T>::LayoutManager::GetRowSize() const {
  const engine::Vec2 spacing = recyclerView.Spacing;
  if (Vertical()) {
    const float scaled = RowDimension.y * RowScale.y;
    return {0.0f, spacing.y + scaled};
  }
  const float scaled = RowDimension.x * RowScale.x;
  return {spacing.x + scaled, 0.0f};
}

template <typename T>
int RecyclerView<T>::LayoutManager::GetScreenListSize() const {
  const float rowLength = RowLength();
  // A row of no size would "fit" without end.
  if (!(rowLength > 0.0f) || !std::isfinite(rowLength)) return 0;
  if (Vertical()) {
    const int height = static_cast<int>(recyclerView.screen_.height);
    const int usable = height - height / 4;
    return static_cast<int>(std::floor(static_cast<float>(usable) / rowLength));
  }
  return static_cast<int>(std::floor(recyclerView.screen_.width / rowLength));
}

template <typename T>
int RecyclerView<T>::LayoutManager::GetFirstPosition() const {
  const float rowLength = RowLength();
  if (!(rowLength > 0.0f) || !std::isfinite(rowLength)) return 0;
  float distance = Distance();
  if (!std::isfinite(distance)) distance = 0.0f;
  distance = std::clamp(distance, 0.0f, EndLimit());
  return std::abs(static_cast<int>(engine::RoundHalfEven(distance / rowLength)));
}

template <typename T>
void RecyclerView<T>::LayoutManager::ClampList() {
  const float distance = Distance();
  const float kept = std::clamp(distance, 0.0f, EndLimit());
  if (kept == distance) return;
  SetDistance(kept);
  // A flick against an end would otherwise go on pushing (and notifying) until it decays.
  (Vertical() ? scrollArea->velocity.y : scrollArea->velocity.x) = 0.0f;
}

template <typename T>
bool RecyclerView<T>::LayoutManager::IsStateValid() const {
  if (recyclerView.GetItemCount() <= 0) return true;
  const engine::Rect& screen = recyclerView.screen_;
  return std::any_of(recyclerView.AttachedScrap.begin(), recyclerView.AttachedScrap.end(),
                     [&screen](const std::unique_ptr<T>& holder) { return !holder->IsHidden(screen); });
}

template <typename T>
void RecyclerView<T>::LayoutManager::Invalidate() {
  if (Distance() > EndLimit()) {
    recyclerView.OnDataChange(recyclerView.GetItemCount() - 1);
  } else {
    recyclerView.OnDataChange(0);
  }
  // A rebuild at the last index lays out that row alone before the clamp brings the end into
  // view; fill the window now instead of at the next touch.
  recyclerView.OnScroll();
}

template <typename T>
void RecyclerView<T>::LayoutManager::Place(const T& holder) const {
  engine::Element& row = holder.RowRect();
  const bool reverse = recyclerView.IsReverse;
  // The axis anchor goes to the grid's start edge as well, so a row template anchored anywhere
  // still starts at the list's edge; the other axis keeps the template's anchors.
  if (Vertical()) {
    row.pivot = {0.5f, reverse ? 0.0f : 1.0f};
    row.anchorMin.y = row.anchorMax.y = row.pivot.y;
  } else {
    row.pivot = {reverse ? 1.0f : 0.0f, 0.5f};
    row.anchorMin.x = row.anchorMax.x = row.pivot.x;
  }
  const float along = static_cast<float>(holder.CurrentIndex()) * RowLength();
  const float position = Sign() > 0.0f ? -along : along;
  row.anchoredPosition = Vertical() ? engine::Vec2{0.0f, position} : engine::Vec2{position, 0.0f};
}

template <typename T>
void RecyclerView<T>::LayoutManager::SetDistance(float distance) {
  const float offset = Sign() * distance;
  if (Vertical()) {
    Grid->anchoredPosition.y = offset;
    Grid->sizeDelta.y = 0.0f;
  } else {
    Grid->anchoredPosition.x = offset;
    Grid->sizeDelta.x = 0.0f;
  }
}

}  // namespace vornak::ui
