// The pointer router: what a touch hits, taps, scroll drags, the back swipe, dropdown lists,
// input focus and the wheel, on a small page laid out in canvas units.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Input.h"
#include "engine/PointerRouter.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Toggle.h"

#include "support/PlaceElement.h"

namespace vornak::engine {
namespace {

// Hanging from the top edge of the parent.
template <typename T>
T& Hang(Element& parent, const std::string& name, Vec2 pos, Vec2 size) {
  T& e = Place<T>(parent, name, pos, size);
  e.anchorMin = e.anchorMax = e.pivot = {0.5f, 1};
  return e;
}

// The page, in canvas units (x, y of centres; y upwards):
//   Play       button    (0, 800)        400 × 200
//   Sound      toggle    (-300, 1000)    100 × 100
//   Language   dropdown  (300, 1000)     300 × 100, options of 100 below it: the third over Play
//   List       vertical scroll area (0, 0), 1000 × 1000, rows of 200 every 250 from its top edge:
//              Row0 500..300, Row1 250..50, ..., Row4 -500..-700 (clipped away)
//   Strip      sideways scroll area (0, -800), 1000 × 200, content 3000 wide, Tile0 at its left
//   NameA, NameB input fields (∓300, -1000), 300 × 100
//   Popup      hidden full-screen backdrop with a Close button in the middle
struct Page {
  Element root{"Root"};
  Input input;
  PointerRouter router{root, input};
  std::map<std::string, int> clicks;
  Button* play;
  Toggle* sound;
  Dropdown* language;
  ScrollArea* list;
  Element* rows;
  ScrollArea* strip;
  InputField* nameA;
  InputField* nameB;
  Element* popup;

  Page() {
    root.sizeDelta = {1080, 2160};
    play = &Clickable(Place<Button>(root, "Play", {0, 800}, {400, 200}));
    sound = &Place<Toggle>(root, "Sound", {-300, 1000}, {100, 100});
    language = &Place<Dropdown>(root, "Language", {300, 1000}, {300, 100});
    language->SetOptions({"A", "B", "C"});
    language->optionHeight = 100;

    list = &Place<ScrollArea>(root, "List", {0, 0}, {1000, 1000});
    rows = &Hang<Element>(*list, "Rows", {0, 0}, {1000, 1200});
    list->content = rows;
    for (int i = 0; i < 5; ++i) {
      auto& row =
          Clickable(Hang<Button>(*rows, "Row" + std::to_string(i), {0, -250.0f * float(i)}, {1000, 200}));
      row.background = Color{40, 30, 40, 255};
      row.Add<Label>("Text").sizeDelta = {900, 150};
    }

    strip = &Place<ScrollArea>(root, "Strip", {0, -800}, {1000, 200});
    strip->horizontal = true;
    strip->vertical = false;
    auto& tiles = Place<Element>(*strip, "Tiles", {0, 0}, {3000, 200});
    tiles.anchorMin = tiles.anchorMax = tiles.pivot = {0, 0.5f};
    strip->content = &tiles;
    auto& tile = Clickable(Place<Button>(tiles, "Tile0", {0, 0}, {200, 200}));
    tile.anchorMin = tile.anchorMax = tile.pivot = {0, 0.5f};

    nameA = &Place<InputField>(root, "NameA", {-300, -1000}, {300, 100});
    nameB = &Place<InputField>(root, "NameB", {300, -1000}, {300, 100});

    popup = &Place<Element>(root, "Popup", {0, 0}, {0, 0});
    popup->anchorMin = {0, 0};
    popup->anchorMax = {1, 1};
    popup->background = Color{0, 0, 0, 160};
    Clickable(Place<Button>(*popup, "Close", {0, 0}, {200, 100}));
    popup->SetActive(false);
  }

  Button& Clickable(Button& button) {
    button.AddListener([this, name = button.Name()] { ++clicks[name]; });
    return button;
  }
  std::string HitName(Vec2 p) const {
    const Element* hit = router.HitTest(p);
    return hit ? hit->Name() : "-";
  }
  void Tap(Vec2 p, double t = 0.0) {
    router.PointerDown(p, t);
    router.PointerUp(p, t + 0.1);
  }
  // Press at `from`, move in `steps` even steps to `to`, release there, over `seconds`.
  void Stroke(Vec2 from, Vec2 to, double seconds, int steps = 4) {
    router.PointerDown(from, 0.0);
    for (int i = 1; i <= steps; ++i) {
      const float f = float(i) / float(steps);
      router.PointerMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, seconds * f);
    }
    router.PointerUp(to, seconds);
  }
};

TEST(PointerRouterTest, HitTestFindsTheTopmostInteractiveElement) {
  Page page;
  struct Case {
    Vec2 point;
    const char* hit;
  };
  const Case shown[] = {
      {{0, 800}, "Play"},      {{199, 701}, "Play"},      {{0, 650}, "-"},         {{0, 1500}, "-"},
      {{-300, 1000}, "Sound"}, {{300, 1000}, "Language"}, {{0, 400}, "Row0"},      {{0, 430}, "Row0"},
      {{0, 275}, "List"},      {{0, -440}, "Row3"},       {{0, -600}, "-"},        {{-400, -800}, "Tile0"},
      {{0, -800}, "Strip"},    {{-300, -1000}, "NameA"},  {{300, -1000}, "NameB"}, {{600, 0}, "-"},
  };
  for (const Case& c : shown) EXPECT_EQ(page.HitName(c.point), c.hit) << c.point.x << ", " << c.point.y;

  // A popup's backdrop is over everything: only its own button can be touched.
  page.popup->SetActive(true);
  const Case covered[] = {{{0, 800}, "-"}, {{0, 400}, "-"}, {{0, 0}, "Close"}, {{0, 1500}, "-"}};
  for (const Case& c : covered) EXPECT_EQ(page.HitName(c.point), c.hit) << c.point.x << ", " << c.point.y;

  // Scrolled, the rows move under the finger and come into view from the clipped part.
  page.popup->SetActive(false);
  page.list->MoveContent({0, 200});
  EXPECT_EQ(page.HitName({0, -450}), "Row4");
  EXPECT_EQ(page.HitName({0, 400}), "Row1");
}

TEST(PointerRouterTest, ATapIsAPressAndAReleaseOnTheSameButton) {
  Page page;
  page.router.PointerDown({0, 800}, 0.0);
  EXPECT_TRUE(page.play->pressed);
  page.router.PointerMove({150, 750}, 0.05);  // wandering within the button is still a tap
  page.router.PointerUp({150, 750}, 0.1);
  EXPECT_FALSE(page.play->pressed);
  EXPECT_EQ(page.clicks["Play"], 1);

  page.router.PointerDown({0, 800}, 1.0);
  page.router.PointerUp({0, 1500}, 1.1);  // let go elsewhere: nothing
  EXPECT_FALSE(page.play->pressed);
  EXPECT_EQ(page.clicks["Play"], 1);

  page.play->SetInteractable(false);
  page.router.PointerDown({0, 800}, 2.0);
  EXPECT_FALSE(page.play->pressed);
  page.router.PointerUp({0, 800}, 2.1);
  EXPECT_EQ(page.clicks["Play"], 1);

  page.Tap({-300, 1000});
  EXPECT_TRUE(page.sound->IsOn());
  page.Tap({-300, 1000});
  EXPECT_FALSE(page.sound->IsOn());
}

TEST(PointerRouterTest, ADragOnARowScrollsTheListInsteadOfClickingTheRow) {
  Page page;
  page.router.PointerDown({0, 400}, 0.0);
  EXPECT_TRUE(page.router.HitTest({0, 400}) == page.rows->Children()[0].get());
  page.router.PointerMove({0, 410}, 0.02);
  EXPECT_EQ(page.rows->anchoredPosition.y, 0.0f);
  page.router.PointerMove({0, 430}, 0.04);  // past the threshold: from here on a scroll
  EXPECT_FALSE(dynamic_cast<Button&>(*page.rows->Children()[0]).pressed);
  page.router.PointerMove({0, 480}, 0.06);
  page.router.PointerUp({0, 490}, 0.08);
  EXPECT_NEAR(page.rows->anchoredPosition.y, 60.0f, 1e-3);
  EXPECT_EQ(page.clicks["Row0"], 0);

  // A finger that moves less than the threshold still taps.
  Page still;
  still.Stroke({0, -150}, {10, -140}, 0.1);
  EXPECT_EQ(still.clicks["Row2"], 1);
  EXPECT_EQ(still.rows->anchoredPosition.y, 0.0f);
}

TEST(PointerRouterTest, AFlickGoesOnAfterTheReleaseWithEachTick) {
  Page page;
  EXPECT_FALSE(page.router.Busy());
  page.router.PointerDown({0, 400}, 0.0);
  EXPECT_TRUE(page.router.Busy()) << "a held pointer needs frames";
  for (int i = 1; i <= 4; ++i) {
    page.router.PointerMove({0, 400.0f + 30.0f * float(i)}, i / 60.0);
    page.router.Tick(1.0f / 60.0f);
  }
  page.router.PointerUp({0, 520}, 5 / 60.0);
  const float released = page.rows->anchoredPosition.y;
  EXPECT_NEAR(released, 90.0f, 1e-3);  // the first 30 only crossed the threshold
  EXPECT_NEAR(page.list->velocity.y, 1800.0f, 1e-1);
  page.router.Tick(1.0f / 60.0f);
  EXPECT_NEAR(page.rows->anchoredPosition.y, released + 30.0f, 1e-2);
  EXPECT_TRUE(page.router.Busy()) << "a coasting list needs frames";
  // Hidden lists stand still, and need no frames until they are shown again.
  page.list->SetActive(false);
  EXPECT_FALSE(page.router.Busy());
  page.router.Tick(1.0f / 60.0f);
  EXPECT_NEAR(page.rows->anchoredPosition.y, released + 30.0f, 1e-2);
  page.list->SetActive(true);
  EXPECT_TRUE(page.router.Busy());
  for (int i = 0; i < 600 && page.router.Busy(); ++i) page.router.Tick(1.0f / 60.0f);
  EXPECT_EQ(page.list->velocity.y, 0.0f);
  EXPECT_FALSE(page.router.Busy()) << "a list at rest needs no frames";
}

TEST(PointerRouterTest, AQuickDragToTheRightIsTheBackSwipe) {
  struct Case {
    const char* what;
    Vec2 from, to;
    double seconds;
    bool swipe;
  };
  const Case cases[] = {
      {"from a button", {0, 800}, {300, 820}, 0.3, true},
      {"from empty space", {0, 1500}, {300, 1500}, 0.5, true},
      {"across a vertical list", {0, 150}, {300, 150}, 0.2, true},
      {"at the time limit", {0, 1500}, {300, 1500}, 0.6, true},
      {"too slow", {0, 800}, {300, 820}, 0.7, false},
      {"too short", {0, 1500}, {199, 1500}, 0.2, false},
      {"too steep", {0, 1500}, {250, 1625}, 0.2, false},
      {"to the left", {0, 1500}, {-300, 1500}, 0.2, false},
      {"on a sideways list", {-400, -800}, {-100, -800}, 0.2, false},
  };
  for (const Case& c : cases) {
    Page page;
    page.Stroke(c.from, c.to, c.seconds);
    EXPECT_EQ(page.input.SwipedRight(), c.swipe) << c.what;
    EXPECT_TRUE(page.clicks.empty()) << c.what;
  }
  // A swipe that ends back on the button it began on is still not a tap.
  Page page;
  page.router.PointerDown({-150, 800}, 0.0);
  page.router.PointerMove({100, 800}, 0.1);
  page.router.PointerUp({100, 800}, 0.2);
  EXPECT_TRUE(page.input.SwipedRight());
  EXPECT_EQ(page.clicks["Play"], 0);
}

TEST(PointerRouterTest, AnOpenDropdownListTakesTheNextTap) {
  Page page;
  const Rect option1 = page.router.OptionRect(*page.language, 1);
  EXPECT_EQ(option1, (Rect{150, 750, 300, 100}));

  page.Tap({300, 1000});
  EXPECT_TRUE(page.language->Expanded());
  page.Tap({175, 720});  // option C, drawn over the Play button
  EXPECT_FALSE(page.language->Expanded());
  EXPECT_EQ(page.language->Value(), 2);
  EXPECT_EQ(page.language->CaptionText(), "C");
  EXPECT_EQ(page.clicks["Play"], 0);

  page.Tap({300, 1000});
  page.Tap({-300, -1000});  // anywhere else only closes the list
  EXPECT_FALSE(page.language->Expanded());
  EXPECT_EQ(page.language->Value(), 2);
  EXPECT_EQ(page.router.Focused(), nullptr);

  page.Tap({300, 1000});
  page.Tap({300, 1000});  // the caption closes it again
  EXPECT_FALSE(page.language->Expanded());

  page.Tap({300, 1000});
  page.router.PointerDown({300, 900}, 0.0);  // pressed on A, let go on C: nothing picked
  page.router.PointerUp({300, 700}, 0.1);
  EXPECT_FALSE(page.language->Expanded());
  EXPECT_EQ(page.language->Value(), 2);
}

TEST(PointerRouterTest, WhatTheRouterKeepsOfTheTreeFollowsItsChanges) {
  Page page;
  page.Tap({0, 800});  // the router has seen the tree as it was
  EXPECT_EQ(page.clicks["Play"], 1);
  // A dropdown shown later (a page opened) is known at the next press; one hidden is not.
  auto& later = Place<Dropdown>(page.root, "Later", {0, -400}, {300, 100});
  later.SetOptions({"X", "Y"});
  later.optionHeight = 100;
  later.SetExpanded(true);
  page.Tap({0, 800});
  EXPECT_FALSE(later.Expanded()) << "a tap elsewhere closes the open list";
  EXPECT_EQ(page.clicks["Play"], 1);
  later.SetExpanded(true);
  later.SetActive(false);
  page.Tap({0, 800});
  EXPECT_EQ(page.clicks["Play"], 2);
}

TEST(PointerRouterTest, TypingGoesToTheFieldTappedLast) {
  Page page;
  page.Tap({-300, -1000});
  EXPECT_EQ(page.router.Focused(), page.nameA);
  EXPECT_TRUE(page.nameA->focused);
  page.router.TextTyped("12");
  page.router.Backspace();
  page.router.TextTyped("3");
  EXPECT_EQ(page.nameA->Text(), "13");

  page.Tap({300, -1000});
  EXPECT_FALSE(page.nameA->focused);
  EXPECT_TRUE(page.nameB->focused);
  page.router.TextTyped("x");
  EXPECT_EQ(page.nameB->Text(), "x");

  page.Tap({0, 1500});  // a tap anywhere else lets go of the field, on empty space too
  EXPECT_EQ(page.router.Focused(), nullptr);
  EXPECT_FALSE(page.nameB->focused);
  page.router.TextTyped("y");
  EXPECT_EQ(page.nameA->Text(), "13");
  EXPECT_EQ(page.nameB->Text(), "x");
  page.Tap({300, -1000});
  page.Tap({0, 800});
  EXPECT_EQ(page.router.Focused(), nullptr);
  EXPECT_EQ(page.clicks["Play"], 1);

  // A field whose page was hidden stops taking keys.
  page.Tap({-300, -1000});
  page.nameA->SetActive(false);
  page.router.TextTyped("4");
  EXPECT_EQ(page.nameA->Text(), "13");
  EXPECT_EQ(page.router.Focused(), nullptr);
  EXPECT_FALSE(page.nameA->focused);
}

TEST(PointerRouterTest, TheWheelScrollsTheListUnderThePointer) {
  Page page;
  page.router.Wheel({0, 150}, {0, -40});  // towards you: further down the list
  EXPECT_NEAR(page.rows->anchoredPosition.y, 40.0f, 1e-3);
  page.router.Wheel({0, 150}, {0, 10});
  EXPECT_NEAR(page.rows->anchoredPosition.y, 30.0f, 1e-3);
  page.router.Wheel({0, 800}, {0, -40});  // over a button outside any list
  EXPECT_NEAR(page.rows->anchoredPosition.y, 30.0f, 1e-3);
  page.router.Wheel({-400, -800}, {40, 0});  // tilted right: the strip shows more to the right
  EXPECT_NEAR(page.strip->content->anchoredPosition.x, -40.0f, 1e-3);
}

TEST(PointerRouterTest, ARowDestroyedUnderTheFingerIsForgotten) {
  Page page;
  page.router.PointerDown({0, 400}, 0.0);
  page.rows->RemoveAllChildren();
  page.router.PointerMove({0, 405}, 0.05);
  page.router.PointerUp({0, 400}, 0.1);
  EXPECT_EQ(page.clicks["Row0"], 0);

  page.router.PointerDown({0, 400}, 1.0);
  page.root.RemoveChild(*page.list);
  page.router.PointerMove({0, 500}, 1.05);
  page.router.PointerUp({0, 500}, 1.1);
  page.router.Tick(0.1f);
  EXPECT_EQ(page.HitName({0, 400}), "-");
}

}  // namespace
}  // namespace vornak::engine
