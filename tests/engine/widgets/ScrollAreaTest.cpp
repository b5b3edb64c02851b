// Scroll areas: bounds from content and viewport sizes, the top/left-is-0 position, drags,
// inertia that decays and stops at the bounds, and the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/widgets/ScrollArea.h"

namespace vornak::engine {
namespace {

// A 1000 × 1000 viewport at the canvas centre; its content hangs from the top (or the left edge).
struct List {
  ScrollArea area{"List"};
  Element* content;
  std::vector<Vec2> heard;

  explicit List(Vec2 contentSize, bool sideways = false) {
    area.sizeDelta = {1000, 1000};
    content = &area.Add<Element>("Rows");
    if (sideways) {
      area.horizontal = true;
      area.vertical = false;
      content->anchorMin = content->anchorMax = content->pivot = {0, 0.5f};
    } else {
      content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
    }
    content->sizeDelta = contentSize;
    area.content = content;
    area.onValueChanged.push_back([this](Vec2 p) { heard.push_back(p); });
  }
  Vec2 Pos() const { return content->anchoredPosition; }
  // A drag of `delta` per frame for `frames` frames of `seconds`.
  void Drag(Vec2 delta, int frames, float seconds) {
    area.OnPointerDown({0, 0});
    for (int i = 0; i < frames; ++i) {
      area.OnDrag(delta);
      area.Tick(seconds);
    }
    area.OnPointerUp();
  }
};

TEST(ScrollAreaTest, ContentMovesOnlyWithinItsBoundsAlongEnabledAxes) {
  struct Case {
    const char* what;
    Vec2 contentSize;
    bool sideways;
    Vec2 delta;
    Vec2 position;  // the content's anchored position afterwards
    Vec2 normalized;
  };
  const Case cases[] = {
      {"down a list", {1000, 3000}, false, {0, 500}, {0, 500}, {0, 0.25f}},
      {"past the end", {1000, 3000}, false, {0, 5000}, {0, 2000}, {0, 1}},
      {"back past the start", {1000, 3000}, false, {0, -100}, {0, 0}, {0, 0}},
      {"sideways on a vertical list", {3000, 3000}, false, {-300, 0}, {0, 0}, {0, 0}},
      {"a list shorter than its viewport", {1000, 800}, false, {0, 300}, {0, 0}, {0, 0}},
      {"along a row", {4000, 1000}, true, {-1500, 0}, {-1500, 0}, {0.5f, 0}},
      {"a row before its start", {4000, 1000}, true, {200, 0}, {0, 0}, {0, 0}},
      {"a row past its end", {4000, 1000}, true, {-9000, 50}, {-3000, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    List list(c.contentSize, c.sideways);
    list.area.MoveContent(c.delta);
    EXPECT_NEAR(list.Pos().x, c.position.x, 1e-2) << c.what;
    EXPECT_NEAR(list.Pos().y, c.position.y, 1e-2) << c.what;
    EXPECT_NEAR(list.area.NormalizedPosition().x, c.normalized.x, 1e-5) << c.what;
    EXPECT_NEAR(list.area.NormalizedPosition().y, c.normalized.y, 1e-5) << c.what;
    // Told exactly when it moved, with the new position.
    const bool moved = c.position.x != 0 || c.position.y != 0;
    ASSERT_EQ(list.heard.size(), moved ? 1u : 0u) << c.what;
    if (moved) {
      EXPECT_EQ(list.heard[0], list.area.NormalizedPosition()) << c.what;
    }
  }
}

TEST(ScrollAreaTest, NormalizedPositionRunsFromTopToBottom) {
  List list({1000, 3000});
  list.area.SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(list.Pos().y, 1000.0f, 1e-2);
  list.area.SetNormalizedPosition({0, 2});
  EXPECT_NEAR(list.Pos().y, 2000.0f, 1e-2);
  list.area.SetNormalizedPosition({0, 1});  // already there: no news
  list.area.SetNormalizedPosition({0, 0});
  EXPECT_NEAR(list.Pos().y, 0.0f, 1e-2);
  ASSERT_EQ(list.heard.size(), 3u);
  EXPECT_NEAR(list.heard[0].y, 0.5f, 1e-5);
  EXPECT_NEAR(list.heard[1].y, 1.0f, 1e-5);
  EXPECT_NEAR(list.heard[2].y, 0.0f, 1e-5);

  // The bounds come from the content's drawn size: a content shown at half scale is half as tall.
  List scaled({1000, 3000});
  scaled.content->scale = {0.5f, 0.5f};
  scaled.area.SetNormalizedPosition({0, 1});
  EXPECT_NEAR(scaled.Pos().y, 500.0f, 1e-2);
}

TEST(ScrollAreaTest, ReleaseHandsTheDragVelocityToInertiaWhichDecays) {
  List list({1000, 30000});
  list.Drag({0, 10}, 3, 0.01f);
  EXPECT_NEAR(list.Pos().y, 30.0f, 1e-3);
  EXPECT_NEAR(list.area.velocity.y, 1000.0f, 1e-2);
  EXPECT_FALSE(list.area.Dragging());

  list.area.Tick(0.1f);
  EXPECT_NEAR(list.Pos().y, 130.0f, 1e-2);
  EXPECT_NEAR(list.area.velocity.y, 1000.0f * std::pow(0.135f, 0.1f), 1e-2);

  // It slows down and stops by itself, well short of where the flick would go undamped.
  for (int i = 0; i < 600; ++i) list.area.Tick(1.0f / 60.0f);
  EXPECT_EQ(list.area.velocity.y, 0.0f);
  const float rest = list.Pos().y;
  EXPECT_GT(rest, 130.0f);
  EXPECT_LT(rest, 130.0f + 1000.0f / std::log(1.0f / 0.135f) + 1.0f);
  list.area.Tick(0.1f);
  EXPECT_EQ(list.Pos().y, rest);
}

TEST(ScrollAreaTest, ABoundStopsTheFlick) {
  List list({1000, 3000});
  list.area.SetNormalizedPosition({0, 0.99f});  // 20 units before the end
  list.Drag({0, 10}, 1, 0.01f);
  ASSERT_NEAR(list.area.velocity.y, 1000.0f, 1e-2);
  list.area.Tick(0.1f);
  EXPECT_NEAR(list.Pos().y, 2000.0f, 1e-2);
  EXPECT_EQ(list.area.velocity.y, 0.0f);
}

TEST(ScrollAreaTest, NoInertiaNoFlickAndAPressStopsOne) {
  List still({1000, 3000});
  still.area.inertia = false;
  still.Drag({0, 10}, 2, 0.01f);
  still.area.Tick(0.1f);
  EXPECT_NEAR(still.Pos().y, 20.0f, 1e-3);

  List caught({1000, 3000});
  caught.Drag({0, 10}, 2, 0.01f);
  caught.area.OnPointerDown({0, 0});
  caught.area.Tick(0.1f);
  caught.area.OnPointerUp();
  caught.area.Tick(0.1f);
  EXPECT_NEAR(caught.Pos().y, 20.0f, 1e-3);

  // Holding still before letting go leaves nothing to carry on with.
  List held({1000, 3000});
  held.area.OnPointerDown({0, 0});
  held.area.OnDrag({0, 50});
  held.area.Tick(0.01f);
  held.area.Tick(0.01f);
  held.area.OnPointerUp();
  held.area.Tick(0.1f);
  EXPECT_NEAR(held.Pos().y, 50.0f, 1e-3);
}

TEST(ScrollAreaTest, DragsAreInCanvasUnitsAndTheWheelUsesTheSensitivity) {
  List list({1000, 3000});
  list.area.scale = {0.5f, 0.5f};  // drawn at half size: a finger moves the content twice as far
  list.area.OnPointerDown({0, 0});
  list.area.OnDrag({0, 50});
  list.area.OnPointerUp();
  EXPECT_NEAR(list.Pos().y, 100.0f, 1e-3);

  List wheel({1000, 3000});
  wheel.area.scrollSensitivity = 5.0f;
  wheel.area.OnScroll({0, 10});
  EXPECT_NEAR(wheel.Pos().y, 50.0f, 1e-3);
}

TEST(ScrollAreaTest, AnUnrestrictedAreaLeavesTheBoundsToItsOwner) {
  List list({1000, 0});
  list.area.unrestricted = true;
  EXPECT_TRUE(list.area.ScrollsVertically());
  EXPECT_FALSE(list.area.ScrollsHorizontally());
  list.area.MoveContent({40, 700});
  EXPECT_EQ(list.Pos(), (Vec2{0, 700}));
  list.area.MoveContent({0, -900});
  EXPECT_EQ(list.Pos(), (Vec2{0, -200}));
}

}  // namespace
}  // namespace vornak::engine
