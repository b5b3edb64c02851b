// The focus manager: the ring's order and its layers, the arrows over a grid and through a list
// that scrolls, activation through Click(), dropdowns and sliders under the arrows, typing into a
// focused field, and the frame that keys show and the pointer hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FocusManager.h"
#include "engine/Input.h"
#include "engine/PointerRouter.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

#include "support/PlaceElement.h"

namespace vornak::engine {
namespace {

// In canvas units (centres; y upwards):
//   Page: a 2 × 2 grid of buttons A B / C D at (∓200, 800) and (∓200, 600), 300 × 150; a toggle T
//         at (0, 400); a list (0, -200), 1000 × 600, of ten rows 200 high every 250 from its top;
//         a dropdown L at (-300, -800) and an input field N at (300, -800).
//   Popup: hidden; a full-screen backdrop with Yes and No side by side, named in the order No, Yes.
struct Scene {
  Element root{"Root"};
  Input input;
  PointerRouter router{root, input};
  FocusManager focus{root, router, input};
  Element* page;
  Element* popup;
  ScrollArea* list;
  Element* rows;
  Toggle* toggle;
  Dropdown* language;
  InputField* name;
  std::vector<std::string> clicked;

  Scene() {
    page = &Place<Element>(root, "Page", {0, 0}, {1080, 2160});
    const char* grid[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
      auto& button = Place<Button>(*page, grid[i], {i % 2 ? 200.0f : -200.0f, i < 2 ? 800.0f : 600.0f}, {300, 150});
      button.background = Color{60, 40, 70, 255};
      button.AddListener([this, name = std::string(grid[i])] { clicked.push_back(name); });
    }
    toggle = &Place<Toggle>(*page, "T", {0, 400}, {200, 100});
    list = &Place<ScrollArea>(*page, "List", {0, -200}, {1000, 600});
    list->background = Color{0, 0, 0, 255};
    rows = &Place<Element>(*list, "Rows", {0, 0}, {1000, 2500});
    rows->anchorMin = rows->anchorMax = rows->pivot = {0.5f, 1.0f};
    list->content = rows;
    for (int i = 0; i < 10; ++i) {
      auto& row =
          Place<Button>(*rows, "Row" + std::to_string(i), {0, -100.0f - 250.0f * static_cast<float>(i)}, {900, 200});
      row.anchorMin = row.anchorMax = {0.5f, 1.0f};
      row.background = Color{60, 40, 70, 255};
      row.AddListener([this, i] { clicked.push_back("Row" + std::to_string(i)); });
    }
    language = &Place<Dropdown>(*page, "L", {-300, -800}, {300, 100});
    language->SetOptions({"English", "German", "Polish"});
    name = &Place<InputField>(*page, "N", {300, -800}, {300, 100});

    popup = &Place<Element>(root, "Popup", {0, 0}, {1080, 2160});
    popup->background = Color{0, 0, 0, 180};
    popup->focusOrder = {"No", "Yes"};
    for (const char* answer : {"Yes", "No"}) {
      auto& button = Place<Button>(*popup, answer, {answer[0] == 'Y' ? -200.0f : 200.0f, 0}, {300, 150});
      button.AddListener([this, answer] { clicked.push_back(answer); });
    }
    popup->SetActive(false);
    focus.SetLayers([this] { return std::vector<Element*>{popup, page}; });
  }

  std::vector<std::string> RingNames() const {
    std::vector<std::string> names;
    for (Element* e : focus.Ring()) names.push_back(e->Name());
    return names;
  }
  std::string Focused() {
    Element* e = focus.Focused();
    return e ? e->Name() : "none";
  }
  void Press(std::initializer_list<NavKey> keys) {
    for (NavKey key : keys) focus.Press(key);
  }
  void Tap(Element& e) {
    const Rect r = e.CanvasRect(kCanvas);
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    router.PointerDown(at, 0.0);
    router.PointerUp(at, 0.05);
  }
};

TEST(FocusManager, TheRingReadsRowsTopDownAndKeepsAListTogether) {
  Scene s;
  // Rows 3 to 9 lie below the list's window and still belong to it; the hidden popup has nothing.
  EXPECT_EQ(s.RingNames(), (std::vector<std::string>{"A", "B", "C", "D", "T", "Row0", "Row1", "Row2", "Row3", "Row4",
                                                     "Row5", "Row6", "Row7", "Row8", "Row9", "L", "N"}));
  s.page->Get<Button>("B").SetInteractable(false);
  s.page->Find("C").SetActive(false);
  EXPECT_EQ(s.RingNames().front(), "A");
  EXPECT_EQ(s.RingNames()[1], "D");
}

TEST(FocusManager, APopupTakesTheFocusInItsNamedOrderAndGivesItBack) {
  Scene s;
  s.Press({NavKey::Tab, NavKey::Tab});  // shows the frame on A, then moves on to B
  EXPECT_EQ(s.Focused(), "B");
  s.popup->SetActive(true);
  // The page under the backdrop is covered: only the popup's answers, the named one first.
  EXPECT_EQ(s.RingNames(), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(s.Focused(), "No");
  s.Press({NavKey::Tab, NavKey::Enter});
  EXPECT_EQ(s.clicked, (std::vector<std::string>{"Yes"}));
  s.popup->SetActive(false);
  s.focus.Update();
  EXPECT_EQ(s.Focused(), "B");
  EXPECT_TRUE(s.page->Find("B").focusFrame);
  EXPECT_FALSE(s.popup->Find("Yes").focusFrame);
}

TEST(FocusManager, ArrowsGoToTheNearestControlInTheirDirection) {
  struct Case {
    std::vector<NavKey> keys;
    const char* lands;
  };
  const Case cases[] = {
      {{NavKey::Right}, "B"},
      {{NavKey::Down}, "C"},
      {{NavKey::Right, NavKey::Down}, "D"},
      {{NavKey::Down, NavKey::Down}, "T"},
      {{NavKey::Down, NavKey::Down, NavKey::Down}, "Row0"},
      {{NavKey::Left}, "A"},  // nothing to the left: it stays
      {{NavKey::Up}, "A"},
      {{NavKey::ShiftTab}, "N"},  // round the ring backwards
  };
  for (const Case& c : cases) {
    Scene s;
    s.Press({NavKey::Tab});  // the first key shows the frame where the focus is
    for (NavKey key : c.keys) s.focus.Press(key);
    EXPECT_EQ(s.Focused(), c.lands) << "after " << c.keys.size() << " keys";
  }
}

TEST(FocusManager, GoingDownAListScrollsItsRowsIntoView) {
  Scene s;
  s.Press({NavKey::Tab});
  s.Press({NavKey::Down, NavKey::Down, NavKey::Down});
  ASSERT_EQ(s.Focused(), "Row0");
  const Rect view = s.list->CanvasRect(kCanvas);
  for (int i = 1; i < 10; ++i) {
    s.focus.Press(NavKey::Down);
    ASSERT_EQ(s.Focused(), "Row" + std::to_string(i));
    const Rect row = s.rows->Find("Row" + std::to_string(i)).CanvasRect(kCanvas);
    EXPECT_GE(row.y, view.y - 0.01f) << "row " << i << " is below the window";
    EXPECT_LE(row.y + row.height, view.y + view.height + 0.01f) << "row " << i;
  }
  s.focus.Press(NavKey::Down);
  EXPECT_EQ(s.Focused(), "L");
  // Back up: the list brings its first row back in.
  for (int i = 0; i < 10; ++i) s.focus.Press(NavKey::Up);
  EXPECT_EQ(s.Focused(), "Row0");
  EXPECT_EQ(s.router.HitTest({0, 0}), &s.rows->Find("Row0"));  // where it was at the start
}

TEST(FocusManager, EnterAndSpaceClickWhatIsFocusedAsATapWould) {
  Scene s;
  s.Press({NavKey::Enter, NavKey::Tab, NavKey::Space});
  EXPECT_EQ(s.clicked, (std::vector<std::string>{"A", "B"}));
  s.Press({NavKey::Down, NavKey::Down, NavKey::Enter});
  EXPECT_TRUE(s.toggle->IsOn());
  // B cannot be pressed, so it cannot be reached: up from D is the nearest other, A.
  s.page->Get<Button>("B").SetInteractable(false);
  s.Press({NavKey::Up, NavKey::Right});
  ASSERT_EQ(s.Focused(), "D");
  s.Press({NavKey::Up});
  EXPECT_EQ(s.Focused(), "A");
}

TEST(FocusManager, ArrowsChangeADropdownAndASliderWhileFocused) {
  Scene s;
  int changes = 0;
  s.language->onValueChanged.push_back([&](int) { ++changes; });
  s.Press({NavKey::ShiftTab, NavKey::ShiftTab, NavKey::ShiftTab});  // N, then L
  ASSERT_EQ(s.Focused(), "L");
  s.Press({NavKey::Right, NavKey::Right, NavKey::Right});
  EXPECT_EQ(s.language->Value(), 2);
  EXPECT_EQ(changes, 2);  // the last option: the third press changes nothing
  // Open, up one option, pick it; then open and close without picking.
  s.Press({NavKey::Enter, NavKey::Up});
  EXPECT_EQ(s.language->Highlighted(), 1);
  EXPECT_EQ(s.language->Value(), 2);
  s.Press({NavKey::Enter});
  EXPECT_FALSE(s.language->Expanded());
  EXPECT_EQ(s.language->Value(), 1);
  s.Press({NavKey::Enter, NavKey::Down, NavKey::Escape});
  EXPECT_FALSE(s.language->Expanded());
  EXPECT_EQ(s.language->Value(), 1);
  EXPECT_FALSE(s.input.GetBackKeyDown());  // Escape closed the list, it did not go back

  auto& volume = Place<Slider>(*s.page, "V", {0, -1000}, {600, 50});
  volume.adjustable = true;
  s.Press({NavKey::Down});
  ASSERT_EQ(s.Focused(), "V");
  s.Press({NavKey::Right, NavKey::Right, NavKey::Left});
  EXPECT_FLOAT_EQ(volume.Value(), 0.1f);
  s.Press({NavKey::Escape});
  EXPECT_TRUE(s.input.GetBackKeyDown());
}

TEST(FocusManager, TheFocusedFieldTakesTheTyping) {
  Scene s;
  s.Press({NavKey::Tab, NavKey::ShiftTab});
  ASSERT_EQ(s.Focused(), "N");
  s.router.TextTyped("Ada");
  EXPECT_EQ(s.name->Text(), "Ada");
  s.Press({NavKey::Space});  // typed by the keyboard's text, not pressed
  EXPECT_EQ(s.name->Text(), "Ada");
  s.Press({NavKey::ShiftTab});
  s.router.TextTyped("x");
  EXPECT_EQ(s.name->Text(), "Ada");
}

TEST(FocusManager, ThePointerHidesTheFrameAndATapMovesTheFocus) {
  Scene s;
  EXPECT_FALSE(s.focus.FrameShown());
  s.Press({NavKey::Tab});
  EXPECT_TRUE(s.page->Find("A").focusFrame);
  s.Tap(s.page->Find("D"));
  EXPECT_FALSE(s.focus.FrameShown());
  EXPECT_FALSE(s.page->Find("A").focusFrame);
  EXPECT_FALSE(s.page->Find("D").focusFrame);
  EXPECT_EQ(s.Focused(), "D");
  // The first key shows the frame on what was tapped; the next one moves.
  s.Press({NavKey::Up});
  EXPECT_EQ(s.Focused(), "D");
  EXPECT_TRUE(s.page->Find("D").focusFrame);
  s.Press({NavKey::Up});
  EXPECT_EQ(s.Focused(), "B");
}

TEST(FocusManager, AFocusedElementThatGoesAwayHandsTheFocusOn) {
  Scene s;
  s.Press({NavKey::Tab, NavKey::Tab});
  ASSERT_EQ(s.Focused(), "B");
  s.page->RemoveChild(s.page->Find("B"));
  s.focus.Update();
  EXPECT_EQ(s.Focused(), "A");
  s.page->SetActive(false);
  EXPECT_EQ(s.Focused(), "none");
  s.Press({NavKey::Enter, NavKey::Tab});  // nothing to press or move to
  EXPECT_TRUE(s.clicked.empty());
}

TEST(FocusManager, KeyNamesAreTheConsoleOnes) {
  EXPECT_EQ(NavKeyFromName("shift+tab"), NavKey::ShiftTab);
  EXPECT_EQ(NavKeyFromName("escape"), NavKey::Escape);
  EXPECT_EQ(NavKeyFromName("Enter"), std::nullopt);
  EXPECT_EQ(NavKeyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace vornak::engine
