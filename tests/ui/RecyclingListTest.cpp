// The recycling list: its start-up, row geometry in the four orientations, the window of live
// rows while scrolling (reuse without binding, the cache and the pool), jumps, animated scrolls and
// their interruption by a touch, and its diagnostics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/PointerRouter.h"
#include "engine/Scheduler.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollArea.h"
#include "ui/RecyclingList.h"

namespace vornak::ui {
namespace {

using engine::Element;
using engine::Rect;
using engine::Vec2;

// Rows are plain elements of one size; every bind is recorded with the row it filled.
struct CountingAdapter : RecyclingListAdapter {
  explicit CountingAdapter(Vec2 size) : rowSize(size) {}

  int ItemCount() const override { return count; }
  std::unique_ptr<ListRow> CreateRow(Element& parent) override {
    ++created;
    Element& row = parent.Add<Element>("new row");
    row.sizeDelta = rowSize;
    // As a row whose parts are looked up would: the wrong kind of element fails at once.
    if (buttonRows && !dynamic_cast<engine::Button*>(&row)) {
      throw std::invalid_argument("list row '" + row.Path() + "' is not a button");
    }
    return std::make_unique<ListRow>(row);
  }
  void BindRow(ListRow& row, int index) override {
    binds.push_back(index);
    boundTo[&row.Element()] = index;
  }

  int count = 0;
  int created = 0;
  std::vector<int> binds;
  std::map<const Element*, int> boundTo;
  Vec2 rowSize;  // of the rows built from now on
  bool buttonRows = false;
};

// The list with its adapter, held as one.
struct TestList : CountingAdapter, RecyclingList {
  TestList(Element& list, engine::Scheduler& scheduler, Vec2 size, Vec2 screen)
      : CountingAdapter(size), RecyclingList(list, *this, scheduler, screen) {}
  using CountingAdapter::ItemCount;
};

struct ListSetup {
  Orientation orientation = Orientation::Vertical;
  bool reverse = false;
  Vec2 rowSize{1000, 200};
  Vec2 listSize{1000, 1600};
  Vec2 screen{1080, 2160};
  Vec2 spacing{0, 0};
  int cache = 3;
  int pool = 3;
};

// A list at the canvas centre under a root, with `count` items; started unless told otherwise.
struct Scene {
  engine::Scheduler scheduler;
  Element root{"Root"};
  engine::ScrollArea* area;
  std::unique_ptr<TestList> list;
  ListSetup setup;

  explicit Scene(int count, ListSetup s = {}, bool start = true) : setup(s) {
    area = &root.Add<engine::ScrollArea>("List");
    area->sizeDelta = setup.listSize;
    list = std::make_unique<TestList>(*area, scheduler, setup.rowSize, setup.screen);
    list->orientation = setup.orientation;
    list->reverse = setup.reverse;
    list->cacheSize = setup.cache;
    list->poolSize = setup.pool;
    list->spacing = setup.spacing;
    list->count = count;
    if (start) list->Awake();
  }

  RecyclingList::LayoutManager& layout() { return *list->layout; }
  Element& grid() { return *layout().grid; }
  bool vertical() const { return setup.orientation == Orientation::Vertical; }
  float rowLength() const { return vertical() ? setup.rowSize.y + setup.spacing.y : setup.rowSize.x + setup.spacing.x; }
  int screenRows() const {
    const int height = static_cast<int>(setup.screen.y);
    const float usable = vertical() ? static_cast<float>(height - height / 4) : setup.screen.x;
    return static_cast<int>(std::floor(usable / rowLength()));
  }
  float distance() { return layout().Distance(); }

  void Frame() { scheduler.Advance(1.0 / 60.0); }
  // Runs frames until the running scroll animation lets go of inertia; how many it took.
  int FramesUntilInertia(int limit = 100000) {
    int frames = 0;
    while (!area->inertia && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
  // A finger drag that moves the list `along` units on towards its end (negative: back).
  void Drag(float along) {
    const bool positive = vertical() != setup.reverse;  // the grid moves up or right going on
    const float signedAlong = positive ? along : -along;
    area->OnPointerDown({0, 0});
    area->OnDrag(vertical() ? Vec2{0, signedAlong} : Vec2{signedAlong, 0});
    area->OnPointerUp();
  }

  Element* RowShowing(int index) {
    for (const auto& holder : list->attached) {
      if (holder->currentIndex == index) return &holder->Element();
    }
    return nullptr;
  }
  // The edge a list starts from (top, bottom, left or right) and the one it ends at, on the canvas.
  float StartEdge(const Element& e) const { return Edge(e, true); }
  float EndEdge(const Element& e) const { return Edge(e, false); }
  float Edge(const Element& e, bool start) const {
    const Rect r = e.CanvasRect(engine::kCanvas);
    const bool low = vertical() ? setup.reverse == start : setup.reverse != start;
    if (vertical()) return low ? r.y : r.y + r.height;
    return low ? r.x : r.x + r.width;
  }
  // How far along the list (from its start edge) an element's start edge lies.
  float AlongList(const Element& e) const {
    const float gap = StartEdge(e) - StartEdge(*area);
    const bool growsDown = vertical() ? !setup.reverse : setup.reverse;
    return growsDown ? -gap : gap;
  }
};

// What must hold between any two scroll steps: the live rows are exactly the window around the
// first visible row, each placed, named and filled for its index; the cache and the pool keep
// within their sizes; nothing the list does not hold is left in the grid.
::testing::AssertionResult WindowIsSound(Scene& s) {
  TestList& list = *s.list;
  const float len = s.rowLength();
  const float end = std::max(s.layout().endDistance, 0.0f);
  const float d = s.distance();
  if (d < 0.0f || d > end) return ::testing::AssertionFailure() << "distance " << d << " outside 0.." << end;
  const int screenRows = s.screenRows();
  const int first = static_cast<int>(std::nearbyint(d / len));
  const int from = std::max(0, first - 1);
  const int to = std::min(list.count - 1, first + screenRows + 3);

  std::vector<int> attached;
  for (const auto& h : list.attached) attached.push_back(h->currentIndex);
  std::vector<int> expected;
  for (int i = from; i <= to; ++i) expected.push_back(i);
  if (attached != expected) {
    return ::testing::AssertionFailure() << "at distance " << d << " the window is " << list.ToString();
  }
  // Every row that shows in the viewport is alive.
  const float viewLength = s.vertical() ? s.setup.listSize.y : s.setup.listSize.x;
  const int lastSeen = std::min(list.count - 1, static_cast<int>(std::floor((d + viewLength) / len)));
  for (int i = static_cast<int>(std::floor(d / len)); i <= lastSeen; ++i) {
    if (!s.RowShowing(i)) return ::testing::AssertionFailure() << "row " << i << " is seen but not alive";
  }
  for (const auto& h : list.attached) {
    const int i = h->currentIndex;
    const Element& row = h->Element();
    if (row.Name() != std::to_string(i) || !row.ActiveSelf() || h->state != RowState::Attached ||
        list.boundTo.at(&row) != i) {
      return ::testing::AssertionFailure()
             << "attached row " << i << " is named '" << row.Name() << "', bound to " << list.boundTo.at(&row);
    }
    if (std::abs(s.AlongList(row) - (static_cast<float>(i) * len - d)) > 4.0f) {
      return ::testing::AssertionFailure() << "row " << i << " is " << s.AlongList(row) << " along the list";
    }
  }
  for (const auto& h : list.cache) {
    if (h->state != RowState::Cached || h->Element().Name() != std::to_string(h->currentIndex) ||
        list.boundTo.at(&h->Element()) != h->currentIndex) {
      return ::testing::AssertionFailure() << "cached row " << h->currentIndex << " is not as it was left";
    }
  }
  for (const auto& h : list.pool.rows) {
    if (h->state != RowState::Recycled || h->Element().ActiveSelf()) {
      return ::testing::AssertionFailure() << "pooled row " << h->currentIndex << " is shown";
    }
  }
  const size_t held = list.attached.size() + list.cache.size() + list.pool.rows.size();
  if (list.cache.size() > static_cast<size_t>(std::max(0, list.cacheSize)) ||
      list.pool.rows.size() > static_cast<size_t>(std::max(0, list.poolSize)) || s.grid().Children().size() != held) {
    return ::testing::AssertionFailure() << list.ToString() << " with " << s.grid().Children().size()
                                         << " rows in the grid";
  }
  const size_t bound = static_cast<size_t>(screenRows + 5 + std::max(0, list.cacheSize) + std::max(0, list.poolSize));
  if (held > bound) return ::testing::AssertionFailure() << held << " rows alive, more than " << bound;
  return ::testing::AssertionSuccess();
}

ListSetup Sideways(bool reverse) {
  ListSetup s;
  s.orientation = Orientation::Horizontal;
  s.reverse = reverse;
  s.rowSize = {300, 400};
  s.listSize = {1000, 600};
  return s;
}

ListSetup Upwards() {
  ListSetup s;
  s.reverse = true;
  return s;
}

struct OrientationCase {
  const char* what;
  ListSetup setup;
  Vec2 gridAnchorMin, gridAnchorMax, gridPivot;
  Vec2 rowPivot;
};

const OrientationCase kOrientations[] = {
    {"vertical", ListSetup{}, {0, 0}, {1, 1}, {0.5f, 1}, {0.5f, 1}},
    {"vertical reversed", Upwards(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"horizontal", Sideways(false), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"horizontal reversed", Sideways(true), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
};

TEST(RecyclingListTest, StartUpReplacesTheChildrenWithAGridTheScrollAreaMoves) {
  for (const OrientationCase& c : kOrientations) {
    SCOPED_TRACE(c.what);
    Scene s(40, c.setup, false);
    engine::ScrollArea& area = *s.area;
    area.content = &area.Add<Element>("Authored");
    area.inertia = false;
    TestList& list = *s.list;
    list.decelerationRate = 0.3f;
    list.Awake();

    ASSERT_EQ(area.Children().size(), 1u);
    Element& grid = *area.Children()[0];
    EXPECT_EQ(grid.Name(), "Grid");
    EXPECT_EQ(grid.Children().size(), static_cast<size_t>(list.layout->GetScreenListSize() + 1));
    EXPECT_EQ(grid.anchorMin, c.gridAnchorMin);
    EXPECT_EQ(grid.anchorMax, c.gridAnchorMax);
    EXPECT_EQ(grid.pivot, c.gridPivot);
    EXPECT_EQ(grid.sizeDelta, (Vec2{0, 0}));

    const bool vertical = c.setup.orientation == Orientation::Vertical;
    EXPECT_EQ(area.content, &grid);
    EXPECT_TRUE(area.unrestricted);
    EXPECT_TRUE(area.inertia);
    EXPECT_EQ(area.decelerationRate, 0.3f);
    EXPECT_EQ(area.scrollSensitivity, 5.0f);
    EXPECT_EQ(area.vertical, vertical);
    EXPECT_EQ(area.horizontal, !vertical);
    // (0, 0, 0, 0.01): enough to be hit, too little to be seen.
    EXPECT_EQ(area.background, (engine::Color{0, 0, 0, 3}));

    // Rows are named after their index and stacked edge to edge from the list's start edge.
    const float len = vertical ? c.setup.rowSize.y : c.setup.rowSize.x;
    for (size_t i = 0; i < grid.Children().size(); ++i) {
      const Element& row = *grid.Children()[i];
      EXPECT_EQ(row.Name(), std::to_string(i));
      EXPECT_EQ(row.pivot, c.rowPivot);
      EXPECT_FLOAT_EQ(s.AlongList(row), static_cast<float>(i) * len) << "row " << i;
    }
  }
}

TEST(RecyclingListTest, AnAuthoredBackgroundIsKept) {
  engine::Scheduler scheduler;
  engine::ScrollArea area("List");
  area.background = engine::Color{20, 30, 40, 255};
  TestList list(area, scheduler, {1000, 200}, {1080, 2160});
  list.Awake();
  EXPECT_EQ(area.background, (engine::Color{20, 30, 40, 255}));
}

TEST(RecyclingListTest, AnyElementGetsAScrollAreaOfItsOwn) {
  engine::Scheduler scheduler;
  Element root{"Root"};
  Element& page = root.Add<Element>("List");
  page.sizeDelta = {1000, 1600};
  page.Add<Element>("Authored");
  TestList list(page, scheduler, {1000, 200}, {1080, 2160});
  list.count = 100;
  list.Awake();

  ASSERT_EQ(page.Children().size(), 1u);
  auto* viewport = dynamic_cast<engine::ScrollArea*>(page.Children()[0].get());
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->CanvasRect(engine::kCanvas), page.CanvasRect(engine::kCanvas));
  EXPECT_EQ(viewport->content, list.layout->grid);
  viewport->OnPointerDown({0, 0});
  viewport->OnDrag({0, 1000});
  viewport->OnPointerUp();
  EXPECT_EQ(list.layout->GetFirstPosition(), 5);
  EXPECT_EQ(list.attached.front()->currentIndex, 4);
}

TEST(RecyclingListTest, RowsFollowTheAxisAndTheListStopsAtBothEnds) {
  for (const OrientationCase& c : kOrientations) {
    SCOPED_TRACE(c.what);
    Scene s(50, c.setup);
    const float len = s.rowLength();
    const float listLength = s.vertical() ? c.setup.listSize.y : c.setup.listSize.x;
    EXPECT_FLOAT_EQ(s.layout().endDistance, 50 * len - listLength);

    s.Drag(2.6f * len);
    EXPECT_FLOAT_EQ(s.distance(), 2.6f * len);
    EXPECT_EQ(s.layout().GetFirstPosition(), 3);
    EXPECT_TRUE(WindowIsSound(s));

    s.Drag(100 * len);
    EXPECT_FLOAT_EQ(s.distance(), s.layout().endDistance);
    ASSERT_NE(s.RowShowing(49), nullptr);
    EXPECT_NEAR(s.EndEdge(*s.RowShowing(49)), s.EndEdge(*s.area), 0.01f);
    EXPECT_TRUE(WindowIsSound(s));

    s.Drag(-200 * len);
    EXPECT_EQ(s.distance(), 0.0f);
    ASSERT_NE(s.RowShowing(0), nullptr);
    EXPECT_NEAR(s.StartEdge(*s.RowShowing(0)), s.StartEdge(*s.area), 0.01f);
    EXPECT_TRUE(WindowIsSound(s));

    s.list->ScrollTo(10);
    s.Frame();
    ASSERT_NE(s.RowShowing(10), nullptr);
    EXPECT_NEAR(s.StartEdge(*s.RowShowing(10)), s.StartEdge(*s.area), 0.01f);
    EXPECT_TRUE(WindowIsSound(s));

    s.list->SmoothScrollTo(5);
    s.FramesUntilInertia();
    ASSERT_NE(s.RowShowing(5), nullptr);
    EXPECT_NEAR(s.StartEdge(*s.RowShowing(5)), s.StartEdge(*s.area), 0.01f);
    EXPECT_TRUE(WindowIsSound(s));
  }
}

TEST(RecyclingListTest, AnEmptyListHasNoRows) {
  Scene s(0);
  EXPECT_TRUE(s.grid().Children().empty());
  EXPECT_EQ(s.list->ToString(), "Attached: {} Cache: {} Pool: {}");
  EXPECT_TRUE(s.layout().IsStateValid());
  s.Drag(500);
  EXPECT_EQ(s.distance(), 0.0f);
  s.list->SmoothScrollTo(3);
  EXPECT_EQ(s.FramesUntilInertia(), 1);
  EXPECT_EQ(s.list->created, 0);

  // A list that had rows is cleared by a rebuild once its items are gone.
  s.list->count = 30;
  s.list->NotifyDatasetChanged();
  s.Drag(1000);
  ASSERT_FALSE(s.grid().Children().empty());
  s.list->count = 0;
  s.list->NotifyDatasetChanged();
  EXPECT_TRUE(s.grid().Children().empty());
  EXPECT_EQ(s.list->ToString(), "Attached: {} Cache: {} Pool: {}");
  EXPECT_EQ(s.distance(), 0.0f);
}

TEST(RecyclingListTest, AListShorterThanItsViewportStaysAtItsStart) {
  ListSetup spaced;
  spaced.spacing = {0, 10};
  Scene s(3, spaced);
  EXPECT_FLOAT_EQ(s.layout().endDistance, 3 * 210.0f - 1600.0f - 10.0f);
  EXPECT_FLOAT_EQ(s.AlongList(*s.RowShowing(2)), 2 * 210.0f);
  for (float along : {500.0f, -500.0f, 5000.0f}) {
    s.Drag(along);
    EXPECT_EQ(s.distance(), 0.0f) << along;
    EXPECT_EQ(s.list->ToString(), "Attached: {0,1,2,} Cache: {} Pool: {}");
    EXPECT_NEAR(s.StartEdge(*s.RowShowing(0)), s.StartEdge(*s.area), 0.01f);
  }
  EXPECT_TRUE(s.layout().IsStateValid());
  // An animation towards a row the list cannot bring up ends at once instead of pushing for ever.
  s.list->SmoothScrollTo(2);
  EXPECT_EQ(s.FramesUntilInertia(), 1);
  s.list->ScrollBy({0, 1});
  EXPECT_EQ(s.FramesUntilInertia(), 1);
  EXPECT_EQ(s.distance(), 0.0f);
}

TEST(RecyclingListTest, ScrollingAwayAndBackReusesTheSameRowsWithoutBinding) {
  struct Case {
    int rows;
    std::vector<int> boundOnTheWayBack;
  };
  // Four rows away, three rows have left the window: the cache holds all of them. One more and
  // the first row has gone on to the pool: the same element comes back, but bound anew.
  const Case cases[] = {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Scene s(100);
    s.list->ScrollTo(0);
    s.Frame();
    std::map<int, Element*> before;
    for (const auto& h : s.list->attached) before[h->currentIndex] = &h->Element();
    ASSERT_EQ(before.size(), 12u);

    s.list->binds.clear();
    s.Drag(static_cast<float>(c.rows) * 200.0f);
    std::vector<int> revealed;
    for (int i = 12; i < 12 + c.rows; ++i) revealed.push_back(i);
    EXPECT_EQ(s.list->binds, revealed);

    s.list->binds.clear();
    s.Drag(-static_cast<float>(c.rows) * 200.0f);
    EXPECT_EQ(s.list->binds, c.boundOnTheWayBack);
    for (auto [index, element] : before) EXPECT_EQ(s.RowShowing(index), element) << "row " << index;
    EXPECT_TRUE(WindowIsSound(s));
  }
}

TEST(RecyclingListTest, FarJumpsKeepThePoolWithinItsSizeAndDestroyTheRest) {
  struct Case {
    int cache, pool;
  };
  const Case cases[] = {{3, 3}, {3, 0}, {0, 3}, {0, 0}, {5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cache " << c.cache << ", pool " << c.pool);
    ListSetup setup;
    setup.cache = c.cache;
    setup.pool = c.pool;
    Scene s(100000, setup);
    s.list->ScrollTo(0);
    s.Frame();
    for (int jump = 1; jump <= 3; ++jump) {
      s.Drag(40 * 200.0f);  // 40 rows in one move: every row of the window is new
      EXPECT_EQ(s.list->cache.size(), static_cast<size_t>(c.cache));
      EXPECT_EQ(s.list->pool.rows.size(), static_cast<size_t>(c.pool));
      EXPECT_TRUE(WindowIsSound(s));
    }
    const int alive = static_cast<int>(s.grid().Children().size());
    EXPECT_EQ(alive, 13 + c.cache + c.pool);
    EXPECT_GT(s.list->created, alive);  // the others were destroyed
  }
}

TEST(RecyclingListTest, RowsAliveStayBoundedWhileScrollingFarThroughALongList) {
  Scene s(100000);
  s.list->ScrollTo(50000);
  s.Frame();
  ASSERT_TRUE(WindowIsSound(s));
  const float steps[] = {37, 211, -90, 640, 1999, -3, 5000, -777, 200, 199.99f, -401, 12000};
  for (int i = 0; i < 3000; ++i) {
    s.Drag(steps[i % std::size(steps)]);
    ASSERT_TRUE(WindowIsSound(s)) << "after step " << i;
  }
  // A flick, left to run out with the scroll area's inertia.
  s.area->OnPointerDown({0, 0});
  s.area->OnDrag({0, 600});
  s.area->Tick(1.0f / 60.0f);
  s.area->OnPointerUp();
  for (int frame = 0; frame < 2000 && s.area->velocity.y != 0.0f; ++frame) {
    s.area->Tick(1.0f / 60.0f);
    ASSERT_TRUE(WindowIsSound(s)) << "flick frame " << frame;
  }
  EXPECT_EQ(s.area->velocity.y, 0.0f);
  // To the very end and back to the start.
  s.Drag(3e7f);
  EXPECT_TRUE(WindowIsSound(s));
  EXPECT_NE(s.RowShowing(99999), nullptr);
  s.Drag(-3e7f);
  EXPECT_TRUE(WindowIsSound(s));
  EXPECT_NE(s.RowShowing(0), nullptr);
}

TEST(RecyclingListTest, ScrollToBringsTheRowToTheTopFromTheNextFrame) {
  struct Case {
    int position;
    bool atTop;  // else the list is at its end, with the last row at the bottom
  };
  const Case cases[] = {{0, true}, {7, true}, {500, true}, {99992, true}, {99995, false}, {99999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    Scene s(100000);
    s.list->ScrollTo(c.position);
    EXPECT_FALSE(s.area->inertia);
    s.Frame();
    EXPECT_TRUE(s.area->inertia);
    if (c.atTop) {
      ASSERT_NE(s.RowShowing(c.position), nullptr);
      EXPECT_NEAR(s.StartEdge(*s.RowShowing(c.position)), s.StartEdge(*s.area), 4.0f);
    } else {
      EXPECT_FLOAT_EQ(s.distance(), s.layout().endDistance);
      ASSERT_NE(s.RowShowing(99999), nullptr);
      EXPECT_NEAR(s.EndEdge(*s.RowShowing(99999)), s.EndEdge(*s.area), 4.0f);
    }
    EXPECT_TRUE(WindowIsSound(s));
  }
  // Rows of a new size: the first one built is measured, and placed with its own size.
  {
    Scene s(100);
    s.list->rowSize = {1000, 300};
    s.list->ScrollTo(5);
    s.Frame();
    ASSERT_NE(s.RowShowing(5), nullptr);
    EXPECT_NEAR(s.StartEdge(*s.RowShowing(5)), s.StartEdge(*s.area), 0.01f);
    EXPECT_NEAR(s.StartEdge(*s.RowShowing(6)), s.StartEdge(*s.area) - 300.0f, 0.01f);
  }
  // A position outside the list changes nothing.
  Scene s(20);
  s.list->ScrollTo(4);
  s.Frame();
  const std::string before = s.list->ToString();
  for (int position : {-1, 20, 1000}) {
    s.list->binds.clear();
    s.list->ScrollTo(position);
    s.Frame();
    EXPECT_EQ(s.list->ToString(), before) << position;
    EXPECT_TRUE(s.list->binds.empty()) << position;
    EXPECT_FLOAT_EQ(s.distance(), 800.0f);
  }
}

TEST(RecyclingListTest, AnimatedScrollsMoveFiftyUnitsAFrameToTheirTarget) {
  struct Case {
    const char* what;
    int count;
    float rowHeight;
    int startAt;   // ScrollTo first
    int smoothTo;  // or, when negative, ScrollBy with `fraction`
    float fraction;
    float distance;  // at the end
    int frames;      // until inertia is back
  };
  // 50 rows of 200 in a list of 1600: endDistance 8400.
  const Case cases[] = {
      {"down to a row", 50, 200, 0, 10, 0, 2000, 41},
      {"back up to a row", 50, 200, 20, 5, 0, 1000, 61},
      {"to a row between two steps: it may pass", 50, 180, 0, 7, 0, 1300, 27},
      {"past the end: stops there", 50, 200, 0, 48, 0, 8400, 169},
      {"the end reached within a step", 49, 201, 0, 48, 0, 49 * 201.0f - 1600, 165},
      {"a fraction of the range", 50, 200, 0, -1, 0.5f, 4200, 85},
      {"the whole range", 50, 200, 0, -1, 1.0f, 8400, 169},
      {"already there", 50, 200, 10, 10, 0, 2000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListSetup setup;
    setup.rowSize = {1000, c.rowHeight};
    Scene s(c.count, setup);
    s.list->ScrollTo(c.startAt);
    s.Frame();
    if (c.smoothTo >= 0) {
      s.list->SmoothScrollTo(c.smoothTo);
    } else {
      s.list->ScrollBy({0, c.fraction});
    }
    EXPECT_FALSE(s.area->inertia);
    const float from = s.distance();
    s.Frame();
    if (c.frames > 1) {
      EXPECT_FLOAT_EQ(std::abs(s.distance() - from), 50.0f);
    }
    EXPECT_EQ(1 + s.FramesUntilInertia(), c.frames);
    EXPECT_FLOAT_EQ(s.distance(), c.distance);
    EXPECT_TRUE(WindowIsSound(s));
  }
}

TEST(RecyclingListTest, ATouchStopsAnAnimatedScroll) {
  Scene s(100);
  engine::Input input;
  engine::PointerRouter router(s.root, input);
  s.list->SmoothScrollTo(40);
  for (int i = 0; i < 3; ++i) s.Frame();
  EXPECT_FLOAT_EQ(s.distance(), 150.0f);

  router.PointerDown({0, 0}, 0.1);
  EXPECT_TRUE(s.layout().pointerDown);
  s.Frame();
  EXPECT_TRUE(s.area->inertia);
  router.PointerUp({0, 0}, 0.2);
  EXPECT_FALSE(s.layout().pointerDown);
  for (int i = 0; i < 10; ++i) s.Frame();
  EXPECT_FLOAT_EQ(s.distance(), 150.0f);  // ended, not paused

  // A drag is noted as one, and its release clears both.
  router.PointerDown({0, 0}, 1.0);
  router.PointerMove({0, 100}, 1.1);
  router.PointerMove({0, 160}, 1.2);
  EXPECT_TRUE(s.layout().dragging);
  router.PointerUp({0, 160}, 1.3);
  EXPECT_FALSE(s.layout().dragging);
  EXPECT_FALSE(s.layout().pointerDown);
}

TEST(RecyclingListTest, ANewScrollReplacesTheRunningAnimation) {
  Scene s(100);
  s.list->SmoothScrollTo(40);
  for (int i = 0; i < 3; ++i) s.Frame();
  s.list->SmoothScrollTo(0);
  EXPECT_EQ(s.FramesUntilInertia(1000), 4);
  EXPECT_EQ(s.distance(), 0.0f);
  for (int i = 0; i < 10; ++i) s.Frame();
  EXPECT_EQ(s.distance(), 0.0f);

  s.list->SmoothScrollTo(40);
  s.Frame();
  s.list->ScrollTo(20);
  s.Frame();
  EXPECT_TRUE(s.area->inertia);
  for (int i = 0; i < 10; ++i) s.Frame();
  EXPECT_FLOAT_EQ(s.distance(), 4000.0f);
}

TEST(RecyclingListTest, ToStringListsTheIndicesOfEachSet) {
  // A small screen: (800 - 800 / 4) / 200 = 3 rows fit, the window is 8 rows.
  ListSetup setup;
  setup.screen = {1080, 800};
  setup.listSize = {1000, 600};
  Scene s(20, setup);
  EXPECT_EQ(s.list->ToString(), "Attached: {0,1,2,3,} Cache: {} Pool: {}");
  Element* firstRow = s.RowShowing(0);
  s.Drag(1000);
  EXPECT_EQ(s.list->ToString(), "Attached: {4,5,6,7,8,9,10,11,} Cache: {1,2,3,} Pool: {0,}");
  s.Drag(200);
  EXPECT_EQ(s.list->ToString(), "Attached: {5,6,7,8,9,10,11,12,} Cache: {2,3,4,} Pool: {1,}");
  // Row 12 is the element that showed row 0, taken from the pool and bound anew.
  EXPECT_EQ(s.RowShowing(12), firstRow);
  EXPECT_EQ(s.list->attached.back()->lastIndex, 0);
  EXPECT_EQ(s.list->boundTo.at(firstRow), 12);
  s.Drag(-1200);
  EXPECT_EQ(s.list->ToString(), "Attached: {0,1,2,3,4,5,6,} Cache: {10,11,12,} Pool: {7,8,9,}");
}

TEST(RecyclingListTest, InvalidateRebuildsAListWhoseRowsAreOffScreen) {
  struct Case {
    const char* what;
    float movedTo;  // grid distance, set without telling the list
    float distance;
    int first;  // GetFirstPosition afterwards
  };
  // 100 rows of 200 in a list of 1600: endDistance 18400.
  const Case cases[] = {
      {"past the end", 18400 + 5000, 18400, 92},
      {"within the range", 3000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s(100);
    EXPECT_TRUE(s.layout().IsStateValid());
    s.layout().SetDistance(c.movedTo);
    EXPECT_FALSE(s.layout().IsStateValid());
    s.layout().Invalidate();
    EXPECT_TRUE(s.layout().IsStateValid());
    EXPECT_FLOAT_EQ(s.distance(), c.distance);
    EXPECT_EQ(s.layout().GetFirstPosition(), c.first);
    EXPECT_TRUE(WindowIsSound(s));
  }
}

TEST(RecyclingListTest, ARowHiddenOnlyWhenNoPartOfItIsOnScreen) {
  Element root{"Root"};
  Element& row = root.Add<Element>("Row");
  ListRow holder(row);
  struct Case {
    Vec2 position, size;
    bool hidden;
  };
  const Case cases[] = {
      {{0, 0}, {200, 200}, false},    {{0, 1100}, {200, 200}, false},  // half of it above the top
      {{0, 1181}, {200, 200}, true},                                   // wholly above
      {{-700, 0}, {200, 200}, true},                                   // wholly left
      {{0, 0}, {1400, 200}, false},  // wider than the screen: no corner on it, still seen
      {{0, -1300}, {200, 200}, true},
  };
  for (const Case& c : cases) {
    row.anchoredPosition = c.position;
    row.sizeDelta = c.size;
    EXPECT_EQ(holder.IsHidden(engine::kCanvas), c.hidden) << c.position.x << ", " << c.position.y;
  }
}

TEST(RecyclingListTest, MistakesInTheRowsAreReportedAndLeaveNothingBehind) {
  engine::Scheduler scheduler;
  engine::ScrollArea area("List");
  area.sizeDelta = {1000, 1600};
  // Rows built as plain elements, for a holder that expects buttons.
  TestList list(area, scheduler, {1000, 200}, {1080, 2160});
  list.buttonRows = true;
  list.count = 10;
  EXPECT_THROW(list.Awake(), std::invalid_argument);
  EXPECT_TRUE(list.layout->grid->Children().empty());
  EXPECT_FALSE(list.layout->creating);
  EXPECT_THROW(list.Awake(), std::logic_error);

  TestList early(area, scheduler, {1000, 200}, {1080, 2160});
  EXPECT_THROW(early.ScrollTo(1), std::logic_error);
}

}  // namespace
}  // namespace vornak::ui
