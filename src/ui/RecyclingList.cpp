/*
 * Shows a long list with few row elements by recycling them as the grid scrolls. A scroll
 * notification runs OnScroll, where UpdateWindow gathers the rows for the visible range and
 * ClampList then pulls the grid back into range. Rows that leave the range move from attached to
 * cache, still bound, then to the pool, hidden and ready to be rebound, and are destroyed when the
 * pool overflows. OnDataChange discards all of them and measures a new first row, and that row
 * length drives every later position and count. Awake has to run first, because the rest reaches
 * its layout through Layout(), which throws until then.
 */
#include "ui/RecyclingList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/Rounding.h"
#include "engine/widgets/ScrollArea.h"

namespace vornak::ui {

// ---- ListRow ----

void ListRow::Destroy() {
  // The element pointer is cleared afterwards, so this must be the last call made on a row:
  // IsHidden and a second Destroy would both dereference it.
  if (engine::Element* parent = element_->Parent()) parent->RemoveChild(*element_);
  element_ = nullptr;
}

// Both edges are inclusive, so a row that only touches the screen border still counts as showing.
// With a screen from -960 to 960, a row starting at x = 960 is not hidden.
bool ListRow::IsHidden(const engine::Rect& screen) const {
  const engine::Rect r = element_->CanvasRect(screen);
  const bool overlaps = r.x <= screen.x + screen.width && r.x + r.width >= screen.x &&
                        r.y <= screen.y + screen.height && r.y + r.height >= screen.y;
  return !overlaps;
}

// ---- Pool ----

void RecyclingList::Pool::Put(std::unique_ptr<ListRow> row) {
  if (static_cast<int>(rows.size()) < capacity_) {
    rows.push_back(std::move(row));
    return;
  }
  // A pool of no room (size 0 or less) keeps nothing: the newcomer itself goes.
  if (rows.empty()) {
    row->Destroy();
    return;
  }
  // Full pool: the row that has waited longest makes way. With a capacity of 2 holding rows 4 and
  // 7, putting 9 destroys 4 and leaves 7, 9.
  std::unique_ptr<ListRow> oldest = std::move(rows.front());
  rows.pop_front();
  rows.push_back(std::move(row));
  oldest->Destroy();
}

std::unique_ptr<ListRow> RecyclingList::Pool::Take() {
  if (rows.empty()) return nullptr;
  std::unique_ptr<ListRow> oldest = std::move(rows.front());
  rows.pop_front();
  return oldest;
}

// ---- RecyclingList ----

RecyclingList::RecyclingList(engine::Element& list, RecyclingListAdapter& adapter, engine::Scheduler& scheduler,
                             engine::Vec2 screenSize)
    : list_(list),
      adapter_(adapter),
      scheduler_(scheduler),
      screen_{-screenSize.x / 2.0f, -screenSize.y / 2.0f, screenSize.x, screenSize.y} {}

// A scroll routine suspended between frames still refers to this list, so it must not be resumed
// once the list is gone.
RecyclingList::~RecyclingList() { scheduler_.Cancel(scrollRoutine_); }

RecyclingList::LayoutManager& RecyclingList::Layout() const {
  if (!layout) throw std::logic_error("RecyclingList on '" + list_.Path() + "' used before start-up");
  return *layout;
}

void RecyclingList::ScrollTo(int position) { StartScrollRoutine(ScrollToRoutine(position)); }

// Row length includes the spacing, so position 5 with rows of 100 and a gap of 10 aims at 550. The
// routine limits the target to the reachable range.
void RecyclingList::SmoothScrollTo(int position) {
  const float target = Layout().RowLength() * static_cast<float>(position);
  StartScrollRoutine(SmoothScrollRoutine(target));
}

// The fraction is a share of the whole scroll range counted from the start, not from the current
// place: 0.25 with an endDistance of 2000 goes to 500.
void RecyclingList::ScrollBy(engine::Vec2 fraction) {
  const LayoutManager& manager = Layout();
  const float share = manager.Vertical() ? fraction.y : fraction.x;
  StartScrollRoutine(SmoothScrollRoutine(share * manager.endDistance));
}

void RecyclingList::Awake() {
  if (layout) throw std::logic_error("RecyclingList on '" + list_.Path() + "' started twice");
  layout = std::make_unique<LayoutManager>(*this, orientation);
  // The scroll area's content may be one of the children removed next, so the pointer is dropped
  // first.
  if (auto* area = dynamic_cast<engine::ScrollArea*>(&list_)) area->content = nullptr;
  list_.RemoveAllChildren();
  layout->Create();
  OnDataChange(0);
}

// Cache and pool print oldest first, which is the order they give rows up in, for example
// "Attached: {3,4,} Cache: {2,} Pool: {}".
std::string RecyclingList::ToString() const {
  std::string text = "Attached: {";
  for (const auto& holder : attached) text += std::to_string(holder->currentIndex) + ",";
  text += "} Cache: {";
  for (const auto& holder : cache) text += std::to_string(holder->currentIndex) + ",";
  text += "} Pool: {";
  for (const auto& holder : pool.rows) text += std::to_string(holder->currentIndex) + ",";
  text += "}";
  return text;
}

void RecyclingList::OnDataChange(int pos) {
  LayoutManager& manager = Layout();
  // While this is set OnScroll returns at once, so a notification raised during the rebuild cannot
  // run UpdateWindow over a half-filled attached list.
  manager.creating = true;
  // Also when a row operation throws: a list stuck "creating" would never follow the finger again.
  struct Done {
    bool& creating;
    ~Done() { creating = false; }
  } done{manager.creating};

  const int count = ItemCount();
  // Five items accept 0 to 4. An empty list accepts only 0, which clears the rows; any other
  // position leaves the list as it was.
  const bool accepted = count > 0 ? pos >= 0 && pos < count : pos == 0;
  if (!accepted) return;

  // Row holders go before the grid elements they point at. No row survives a rebuild, and the new
  // pool picks up the current poolSize.
  attached.clear();
  cache.clear();
  pool = Pool(poolSize);
  manager.grid->RemoveAllChildren();

  ListRow* first = nullptr;
  if (count > 0) {
    std::unique_ptr<ListRow> holder = CreateRow(pos);
    first = holder.get();
    AddToAttached(std::move(holder), true);
    // Binding comes before measuring, so contents that change the row's size are included in the
    // row length.
    adapter_.BindRow(*first, pos);
  }
  manager.OnDataChange(first, pos);
  // It was placed before the row could be measured; with a new row size it would sit off its slot.
  if (first) manager.Place(*first);

  // Only valid now that the first row has been measured. With pos 10 and a result of 7, the loop
  // adds rows 11 to 17, or fewer if the data ends sooner.
  const int onScreen = manager.GetScreenListSize();
  for (int i = pos + 1; i < count && i - pos <= onScreen; ++i) {
    std::unique_ptr<ListRow> holder = CreateRow(i);
    ListRow& row = *holder;
    AddToAttached(std::move(holder), true);
    adapter_.BindRow(row, i);
  }
  manager.ClampList();
}

std::unique_ptr<ListRow> RecyclingList::CreateRow(int index) {
  engine::Element& grid = *Layout().grid;
  // The child count lets a failed creation be undone: whatever the adapter appended beyond it is
  // removed from the back before the exception goes on.
  const size_t before = grid.Children().size();
  std::unique_ptr<ListRow> row;
  try {
    row = adapter_.CreateRow(grid);
    if (!row) throw std::logic_error("the adapter of the list on '" + list_.Path() + "' made no row");
    if (row->Element().Parent() != &grid) {
      throw std::logic_error("the adapter of the list on '" + list_.Path() +
                             "' must build its row under the element it is given");
    }
  } catch (...) {
    // No row the list does not hold is left behind.
    while (grid.Children().size() > before) grid.RemoveChild(*grid.Children().back());
    throw;
  }
  row->currentIndex = index;
  row->lastIndex = index;
  row->state = RowState::Attached;
  return row;
}

// currentIndex must already be set, since both the element's name and its place in the grid are
// derived from it.
void RecyclingList::AttachRow(ListRow& holder, bool up) {
  engine::Element& view = holder.Element();
  view.SetSiblingIndex(up ? std::numeric_limits<size_t>::max() : 0);
  view.SetName(std::to_string(holder.currentIndex));
  view.SetActive(true);
  Layout().Place(holder);
}

void RecyclingList::AddToAttached(std::unique_ptr<ListRow> holder, bool up) {
  AttachRow(*holder, up);
  attached.push_back(std::move(holder));
}

void RecyclingList::OnScroll() {
  if (Layout().creating) return;
  // The window can be filled before the clamp because GetFirstPosition limits the distance itself,
  // so an overshooting grid still gets the rows for its final place.
  UpdateWindow();
  Layout().ClampList();
}

void RecyclingList::UpdateWindow() {
  const LayoutManager& manager = Layout();
  const int first = manager.GetFirstPosition();
  // With first 10 and a screen size of 7 the window is rows 9 to 20: one spare before and a few
  // after. Positions outside the data yield null and are skipped.
  const int last = first + manager.GetScreenListSize() + 3;
  std::vector<std::unique_ptr<ListRow>> collected;
  collected.reserve(static_cast<size_t>(std::max(0, last - first + 2)));
  for (int i = first - 1; i <= last; ++i) {
    if (std::unique_ptr<ListRow> holder = TryGetRowForPosition(i)) collected.push_back(std::move(holder));
  }
  // What was not taken back has left the window.
  std::vector<std::unique_ptr<ListRow>> left = std::move(attached);
  attached = std::move(collected);
  // Done only after all positions are served, so rows leaving now cannot be rebound in this same
  // pass.
  for (auto& holder : left) ThrowToCache(std::move(holder));
}

// Hands over ownership from the cheapest source that fits: an attached row needs no work, a cached
// one only its state, and a pooled or new one must be placed and bound.
std::unique_ptr<ListRow> RecyclingList::TryGetRowForPosition(int index) {
  if (index < 0 || index >= ItemCount()) return nullptr;
  const auto showing = [index](const std::unique_ptr<ListRow>& holder) { return holder->currentIndex == index; };

  if (auto it = std::find_if(attached.begin(), attached.end(), showing); it != attached.end()) {
    std::unique_ptr<ListRow> holder = std::move(*it);
    attached.erase(it);
    return holder;
  }
  // Cached rows stay active and in their slot, so no AttachRow or BindRow is needed here.
  if (auto it = std::find_if(cache.begin(), cache.end(), showing); it != cache.end()) {
    std::unique_ptr<ListRow> holder = std::move(*it);
    cache.erase(it);
    // Back in the window, with the index and contents it already has.
    holder->state = RowState::Attached;
    return holder;
  }

  std::unique_ptr<ListRow> holder = pool.Take();
  if (holder) {
    holder->state = RowState::Attached;
    // Saved before currentIndex is overwritten, so during binding the row still tells which item
    // it showed last. A new row has both equal.
    holder->lastIndex = holder->currentIndex;
    holder->currentIndex = index;
  } else {
    holder = CreateRow(index);
  }
  AttachRow(*holder, true);
  adapter_.BindRow(*holder, index);
  return holder;
}

void RecyclingList::ThrowToCache(std::unique_ptr<ListRow> holder) {
  holder->state = RowState::Cached;
  cache.push_back(std::move(holder));
  // With a cacheSize of 2 holding 3 and 4, adding 5 sends 3 to the pool. A size of 0 passes every
  // row straight through.
  if (static_cast<int>(cache.size()) > cacheSize) {
    std::unique_ptr<ListRow> oldest = std::move(cache.front());
    cache.pop_front();
    ThrowToPool(std::move(oldest));
  }
}

void RecyclingList::ThrowToPool(std::unique_ptr<ListRow> holder) {
  holder->state = RowState::Recycled;
  // Hidden because its contents are about to be stale; AttachRow activates it again.
  holder->Element().SetActive(false);
  pool.Put(std::move(holder));
}

void RecyclingList::StartScrollRoutine(engine::Routine routine) {
  LayoutManager& manager = Layout();
  // A cancelled routine never reaches its own last line, which turns inertia back on, so that is
  // done here before the next one starts.
  if (scheduler_.IsActive(scrollRoutine_)) {
    scheduler_.Cancel(scrollRoutine_);
    manager.scrollArea->inertia = true;
  }
  scrollRoutine_ = scheduler_.StartRoutine(std::move(routine));
}

engine::Routine RecyclingList::ScrollToRoutine(int position) {
  LayoutManager& manager = Layout();
  manager.scrollArea->inertia = false;
  OnDataChange(position);
  co_await engine::WaitFrame{};
  // The rebuild laid out rows from position onwards only; this adds the spare row before it and
  // the extra ones after.
  OnScroll();
  manager.scrollArea->inertia = true;
}

engine::Routine RecyclingList::SmoothScrollRoutine(float target) {
  LayoutManager& manager = Layout();
  manager.scrollArea->inertia = false;
  // A target the clamp would never let the grid reach would keep the animation going for ever.
  const float end = manager.EndLimit();
  target = std::clamp(target, 0.0f, end);
  // Here down means towards the start. The direction is fixed once, so a step that passes the
  // target ends the loop instead of turning back: from 0 to 50 in steps of 20 it stops at 60.
  const bool down = manager.Distance() > target;
  for (;;) {
    co_await engine::WaitFrame{};
    // A finger on the list takes over, and the animation ends before moving the grid again.
    if (manager.pointerDown) break;
    const float distance = manager.Distance();
    if (down ? distance <= target : distance >= target) break;
    const float next = down ? distance - kSmoothStep : distance + kSmoothStep;
    if (next > end) {
      manager.SetDistance(end);
      OnScroll();
      break;
    }
    // No check is needed at the start: from 10 with a step of 20 this sets -10, OnScroll clamps it
    // to 0, and the next pass ends.
    manager.SetDistance(next);
    OnScroll();
  }
  manager.scrollArea->inertia = true;
}

// ---- LayoutManager ----

float RecyclingList::LayoutManager::RowLength() const {
  const engine::Vec2 size = GetRowSize();
  return Vertical() ? size.y : size.x;
}

float RecyclingList::LayoutManager::Offset() const {
  return Vertical() ? grid->anchoredPosition.y : grid->anchoredPosition.x;
}

float RecyclingList::LayoutManager::Sign() const {
  // Positive for vertical and for reversed horizontal, negative for the other two. It turns a
  // distance, which grows towards the end of the list, into a grid offset; Place gives rows the
  // opposite sign.
  const bool positive = Vertical() != list_.reverse;
  return positive ? 1.0f : -1.0f;
}

void RecyclingList::LayoutManager::Create() {
  engine::Element& list = list_.list_;
  selfRect = &list;
  scrollArea = dynamic_cast<engine::ScrollArea*>(&list);
  if (!scrollArea) {
    scrollArea = &list.Add<engine::ScrollArea>("Viewport");
    scrollArea->anchorMin = {0.0f, 0.0f};
    scrollArea->anchorMax = {1.0f, 1.0f};
    scrollArea->pivot = {0.5f, 0.5f};
    scrollArea->anchoredPosition = {0.0f, 0.0f};
    scrollArea->sizeDelta = {0.0f, 0.0f};
  }

  grid = &scrollArea->Add<engine::Element>("Grid");
  const bool reverse = list_.reverse;
  // Each case pins the grid's pivot to the edge where row 0 lies: y = 1 for vertical, y = 0
  // reversed, x = 0 for horizontal, x = 1 reversed. Place uses the same edges for the rows.
  if (Vertical() && !reverse) {
    grid->anchorMin = {0.0f, 0.0f};
    grid->anchorMax = {1.0f, 1.0f};
    grid->pivot = {0.5f, 1.0f};
  } else if (Vertical()) {
    grid->anchorMin = grid->anchorMax = grid->pivot = {0.5f, 0.0f};
  } else if (!reverse) {
    grid->anchorMin = grid->anchorMax = grid->pivot = {0.0f, 0.5f};
  } else {
    grid->anchorMin = grid->anchorMax = grid->pivot = {1.0f, 0.5f};
  }
  grid->anchoredPosition = {0.0f, 0.0f};
  grid->sizeDelta = {0.0f, 0.0f};
  grid->scale = {1.0f, 1.0f};

  // The list keeps the grid in range itself: the grid is only as large as nothing.
  scrollArea->content = grid;
  scrollArea->unrestricted = true;
  scrollArea->inertia = true;
  scrollArea->decelerationRate = list_.decelerationRate;
  scrollArea->scrollSensitivity = 5.0f;
  scrollArea->vertical = Vertical();
  scrollArea->horizontal = !Vertical();

  // The callbacks live in a scroll area that belongs to the element tree and may outlast the list,
  // so they hold a weak pointer and do nothing once it has expired.
  std::weak_ptr<RecyclingList*> alive = list_.alive_;
  scrollArea->onValueChanged.push_back([alive](engine::Vec2) {
    if (auto owner = alive.lock()) (*owner)->OnScroll();
  });
  scrollArea->onPointerUp.push_back([alive] {
    if (auto owner = alive.lock()) (*owner)->layout->dragging = (*owner)->layout->pointerDown = false;
  });
  scrollArea->onPointerDown.push_back([alive] {
    if (auto owner = alive.lock()) (*owner)->layout->pointerDown = true;
  });
  scrollArea->onDrag.push_back([alive] {
    if (auto owner = alive.lock()) (*owner)->layout->dragging = true;
  });

  // All but invisible, so that a touch between rows still lands on the list.
  if (!list.background) list.background = engine::Color{0, 0, 0, 3};
  // Our scroll areas clip their children: rows never show outside the list.
}

void RecyclingList::LayoutManager::OnDataChange(const ListRow* row, int pos) {
  // Without a row, as for an empty list, the previous measurements are kept.
  if (row) {
    const engine::Rect rect = row->Element().LayoutRect(list_.screen_);
    rowDimension = {rect.width, rect.height};
    rowScale = row->Element().scale;
  }
  const float rowLength = RowLength();
  const engine::Rect own = selfRect->LayoutRect(list_.screen_);
  const float ownLength = Vertical() ? own.height : own.width;
  const float spacing = Vertical() ? list_.spacing.y : list_.spacing.x;
  const float all = rowLength * static_cast<float>(list_.ItemCount());
  // The last row has no gap behind it, so one spacing comes off: 100 rows of 110 with a gap of 10
  // in a view of 800 give 10190. Rows that all fit make this negative, which is why the clamps go
  // through EndLimit().
  endDistance = all - ownLength - spacing;
  SetDistance(rowLength * static_cast<float>(pos));
}

// Only the scroll axis is filled in. A height of 100 at scale 0.5 with a spacing of 10 gives 60.
engine::Vec2 RecyclingList::LayoutManager::GetRowSize() const {
  const engine::Vec2 spacing = list_.spacing;
  if (Vertical()) {
    const float scaled = rowDimension.y * rowScale.y;
    return {0.0f, spacing.y + scaled};
  }
  const float scaled = rowDimension.x * rowScale.x;
  return {spacing.x + scaled, 0.0f};
}

int RecyclingList::LayoutManager::GetScreenListSize() const {
  const float rowLength = RowLength();
  // A row of no size would "fit" without end.
  if (!(rowLength > 0.0f) || !std::isfinite(rowLength)) return 0;
  if (Vertical()) {
    const int height = static_cast<int>(list_.screen_.height);
    // Vertical lists count three quarters of the screen: 1080 leaves 810, and rows of 110 give 7.
    // The margin in UpdateWindow covers further rows.
    const int usable = height - height / 4;
    return static_cast<int>(std::floor(static_cast<float>(usable) / rowLength));
  }
  return static_cast<int>(std::floor(list_.screen_.width / rowLength));
}

int RecyclingList::LayoutManager::GetFirstPosition() const {
  const float rowLength = RowLength();
  // Written as a negation so that NaN also ends here, before it can reach the division and the
  // cast.
  if (!(rowLength > 0.0f) || !std::isfinite(rowLength)) return 0;
  float distance = Distance();
  if (!std::isfinite(distance)) distance = 0.0f;
  distance = std::clamp(distance, 0.0f, EndLimit());
  // Rounding may skip a row that is still partly visible: 170 / 110 rounds to 2 while row 1 still
  // shows. UpdateWindow starts one row earlier for that reason.
  return std::abs(static_cast<int>(engine::RoundHalfEven(distance / rowLength)));
}

void RecyclingList::LayoutManager::ClampList() {
  const float distance = Distance();
  const float kept = std::clamp(distance, 0.0f, EndLimit());
  if (kept == distance) return;
  SetDistance(kept);
  // A flick against an end would otherwise go on pushing (and notifying) until it decays.
  (Vertical() ? scrollArea->velocity.y : scrollArea->velocity.x) = 0.0f;
}

bool RecyclingList::LayoutManager::IsStateValid() const {
  // An empty list has nothing to show and is valid; otherwise one attached row touching the screen
  // is enough.
  if (list_.ItemCount() <= 0) return true;
  const engine::Rect& screen = list_.screen_;
  return std::any_of(list_.attached.begin(), list_.attached.end(),
                     [&screen](const std::unique_ptr<ListRow>& holder) { return !holder->IsHidden(screen); });
}

void RecyclingList::LayoutManager::Invalidate() {
  // The limit is the one from the last rebuild. A list beyond it restarts at its last row, and any
  // other goes back to row 0 rather than to the row it was showing.
  if (Distance() > EndLimit()) {
    list_.OnDataChange(list_.ItemCount() - 1);
  } else {
    list_.OnDataChange(0);
  }
  // A rebuild at the last index lays out that row alone before the clamp brings the end into
  // view; fill the window now instead of at the next touch.
  list_.OnScroll();
}

void RecyclingList::LayoutManager::Place(const ListRow& holder) const {
  engine::Element& row = holder.Element();
  const bool reverse = list_.reverse;
  // The axis anchor goes to the grid's start edge as well, so a row template anchored anywhere
  // still starts at the list's edge; the other axis keeps the template's anchors.
  if (Vertical()) {
    row.pivot = {0.5f, reverse ? 0.0f : 1.0f};
    row.anchorMin.y = row.anchorMax.y = row.pivot.y;
  } else {
    row.pivot = {reverse ? 1.0f : 0.0f, 0.5f};
    row.anchorMin.x = row.anchorMax.x = row.pivot.x;
  }
  // Rows keep fixed slots and only the grid moves. Row 3 with a length of 110 sits at y = -330 in
  // a vertical list and at x = 330 in a horizontal one; reversing flips the sign.
  const float along = static_cast<float>(holder.currentIndex) * RowLength();
  const float position = Sign() > 0.0f ? -along : along;
  row.anchoredPosition = Vertical() ? engine::Vec2{0.0f, position} : engine::Vec2{position, 0.0f};
}

// Does not clamp or refresh rows itself; callers follow it with OnScroll or ClampList where that
// is needed.
void RecyclingList::LayoutManager::SetDistance(float distance) {
  const float offset = Sign() * distance;
  if (Vertical()) {
    grid->anchoredPosition.y = offset;
    grid->sizeDelta.y = 0.0f;
  } else {
    grid->anchoredPosition.x = offset;
    grid->sizeDelta.x = 0.0f;
  }
}

}  // namespace vornak::ui
