// A scrolling list that keeps only the rows in and near the visible window alive and reuses the
// rows that scroll away, so a list of any length costs a handful of row elements. What the rows
// show comes from an adapter; the list only builds, places, recycles and scrolls them.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/Geometry.h"

namespace vornak::engine {
class ScrollArea;
}

namespace vornak::ui {

// Values as the game stores them.
enum class Orientation {
  Vertical = 0,
  Horizontal = 1,
};

// Where a row is in the list's life cycle.
enum class RowState {
  Attached = 0,  // laid out for an index in or near the window
  Cached = 1,    // left the window recently, still placed at its index
  Recycled = 2,  // hidden, in the pool or on its way out
};

// One row: its element and the indices the list keeps on it. An adapter derives from it to keep
// the parts of its rows it fills (labels, a controller).
class ListRow {
 public:
  explicit ListRow(engine::Element& element) : element_(&element) {}
  virtual ~ListRow() = default;
  ListRow(const ListRow&) = delete;
  ListRow& operator=(const ListRow&) = delete;

  engine::Element& Element() const { return *element_; }
  // Takes the row element out of the tree for good; the row must not be used afterwards.
  void Destroy();
  // True when no part of the row lies on the screen (the canvas rectangle of every root element).
  // Any overlap counts as shown: a row wider than the screen has no corner on it and is still seen.
  bool IsHidden(const engine::Rect& screen = engine::kCanvas) const;

  int lastIndex = 0;
  int currentIndex = 0;
  RowState state = RowState::Attached;

 private:
  engine::Element* element_;
};

// What a list asks of the game: how many items, a new row, and a row filled for an item.
class RecyclingListAdapter {
 public:
  virtual ~RecyclingListAdapter() = default;
  virtual int ItemCount() const = 0;
  // Builds a new row as a child of `parent` (the grid: our elements cannot change parent).
  virtual std::unique_ptr<ListRow> CreateRow(engine::Element& parent) = 0;
  // Fills the row for item `index`. Called only when a row takes a new index.
  virtual void BindRow(ListRow& row, int index) = 0;
};

// Rows are stacked along one axis inside a child element "Grid" that the list's scroll area moves.
// A row lives in exactly one of `attached` (laid out in or near the window), `cache` (left the
// window lately, still in place) or the pool (hidden, waiting for another index); a row pushed out
// of a full pool is destroyed. The list starts up in Awake: register it with the frame loop, or
// call Awake.
class RecyclingList : public engine::Component {
 public:
  using RowList = std::deque<std::unique_ptr<ListRow>>;

  // The recycled rows, oldest first. A full pool makes room for a newer row by destroying the
  // oldest one, so what it keeps is bounded however far the list is scrolled.
  class Pool {
   public:
    explicit Pool(int capacity) : capacity_(capacity) {}
    void Put(std::unique_ptr<ListRow> row);
    // The oldest row, or nullptr.
    std::unique_ptr<ListRow> Take();
    bool IsFull() const { return static_cast<int>(rows.size()) >= capacity_; }

    RowList rows;

   private:
    int capacity_;
  };

  // Geometry and scrolling. The grid's offset is its anchored position on the list's axis; the
  // "distance" is that offset signed so that it grows from 0 at the start towards endDistance at
  // the end in every orientation (the offset itself is negative for vertical reversed and for
  // horizontal lists).
  class LayoutManager {
   public:
    LayoutManager(RecyclingList& owner, Orientation axis) : orientation(axis), list_(owner) {}

    // Builds "Grid" in the list's scroll area and wires the scroll area to the list.
    void Create();
    // Measures `row` (none for an empty list), sets endDistance and brings row `pos` to the
    // start edge.
    void OnDataChange(const ListRow* row, int pos);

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
    void Place(const ListRow& row) const;

    bool Vertical() const { return orientation == Orientation::Vertical; }
    float RowLength() const;
    // The largest distance. A list shorter than its viewport has a negative endDistance; it stays
    // at its start rather than being pulled up (or left) so that its rows hug the far edge.
    float EndLimit() const { return endDistance > 0.0f ? endDistance : 0.0f; }
    float Offset() const;
    float Distance() const { return Sign() * Offset(); }
    // Moves the grid and resets its size on the axis, as every move of it does.
    void SetDistance(float distance);

    Orientation orientation;
    engine::Vec2 rowDimension{0.0f, 0.0f};
    engine::Vec2 rowScale{1.0f, 1.0f};
    engine::ScrollArea* scrollArea = nullptr;
    // The list's own element, also the viewport. Our elements are their own rectangles.
    engine::Element* selfRect = nullptr;
    engine::Element* grid = nullptr;
    // All rows less the viewport and the spacing: negative for a list shorter than its viewport.
    float endDistance = 0.0f;
    bool creating = false;
    bool dragging = false;
    bool pointerDown = false;

   private:
    // +1 where scrolling on moves the grid up or right, -1 where it moves it down or left.
    float Sign() const;

    RecyclingList& list_;
  };

  // `list` is the page element the list fills: a scroll area, or any element, which then gets a
  // stretched scroll area "Viewport" of its own. `screenSize` is the screen in layout units; the
  // rows that fit on it decide how many stay alive.
  RecyclingList(engine::Element& list, RecyclingListAdapter& adapter, engine::Scheduler& scheduler,
                engine::Vec2 screenSize = {1080.0f, 2160.0f});
  ~RecyclingList() override;
  RecyclingList(const RecyclingList&) = delete;
  RecyclingList& operator=(const RecyclingList&) = delete;

  // Start-up: clears the list element, builds the grid and lays out the rows from index 0.
  // Throws std::logic_error the second time.
  void Awake() override;

  // Rebuilds from index 0.
  void NotifyDatasetChanged() { OnDataChange(0); }
  // Jumps: row `position` is at the start edge (or the list at its end) from the next frame.
  void ScrollTo(int position);
  // Animates, 50 units a frame, until row `position` reaches the start edge; a touch stops it.
  void SmoothScrollTo(int position);
  // Animates to a fraction of the scroll range: the component on the list's axis times endDistance.
  void ScrollBy(engine::Vec2 fraction);

  // "Attached: {0,1,} Cache: {} Pool: {}": the indices of the rows in each set.
  std::string ToString() const;

  int ItemCount() const { return adapter_.ItemCount(); }
  const engine::Rect& Screen() const { return screen_; }
  engine::Element& List() const { return list_; }

  // Authored per list, before start-up; the sizes and the spacing are read again at every rebuild.
  float decelerationRate = 0.5f;
  Orientation orientation = Orientation::Vertical;
  engine::Vec2 spacing{0.0f, 0.0f};
  bool reverse = false;
  int poolSize = 3;
  int cacheSize = 3;

  // Kept by the list; read them, never change them.
  Pool pool{3};
  std::vector<std::unique_ptr<ListRow>> attached;
  RowList cache;                          // oldest first
  std::unique_ptr<LayoutManager> layout;  // made at start-up

 private:
  // The animated scroll's speed in layout units per frame.
  static constexpr float kSmoothStep = 50.0f;

  LayoutManager& Layout() const;
  void OnDataChange(int pos);
  std::unique_ptr<ListRow> CreateRow(int index);
  // Makes the row the grid's last (or first) child, named after its index, shown and placed.
  void AttachRow(ListRow& row, bool up);
  void AddToAttached(std::unique_ptr<ListRow> row, bool up);
  void OnScroll();
  void UpdateWindow();
  std::unique_ptr<ListRow> TryGetRowForPosition(int index);
  void ThrowToCache(std::unique_ptr<ListRow> row);
  void ThrowToPool(std::unique_ptr<ListRow> row);

  // One scrolling routine at a time: two animations would pull the grid against each other.
  void StartScrollRoutine(engine::Routine routine);
  engine::Routine ScrollToRoutine(int position);
  engine::Routine SmoothScrollRoutine(float target);

  engine::Element& list_;
  RecyclingListAdapter& adapter_;
  engine::Scheduler& scheduler_;
  engine::Rect screen_;
  engine::TimerHandle scrollRoutine_ = 0;
  // The scroll area's handlers hold this weakly, so a list that goes before its element is not
  // called any more.
  std::shared_ptr<RecyclingList*> alive_ = std::make_shared<RecyclingList*>(this);
};

}  // namespace vornak::ui
