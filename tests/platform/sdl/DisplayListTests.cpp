// The redraw decision: every change a player could see changes the display list, and an
// unchanged tree gives an equal one (or the window would redraw forever).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "platform/sdl/DisplayList.h"

namespace vornak::sdl {
namespace {

using namespace engine;

// One widget of each kind below a single page, with known starting values. The pointers refer to
// children owned by `root`, so they are valid as long as the tree lives, and the tests pass the
// tree by reference.
struct Tree {
  Element root{"Root"};
  Element* page;
  Label* label;
  Image* image;
  Slider* slider;
  Button* button;
  Toggle* toggle;
  Dropdown* dropdown;
  InputField* field;
  ScrollArea* scroll;
  Element* row;

  Tree() {
    // Everything else hangs below this page, so hiding it hides all the widgets at once.
    page = &root.Add<Element>("Page");
    label = &page->Add<Label>("Label");
    label->SetText("HP: 5/20");
    image = &page->Add<Image>("Image");
    image->SetSprite("Sprites/icons/heart.svg");
    slider = &page->Add<Slider>("Slider");
    slider->SetValue(0.25f);
    button = &page->Add<Button>("Button");
    toggle = &page->Add<Toggle>("Toggle");
    dropdown = &page->Add<Dropdown>("Dropdown");
    dropdown->SetOptions({"English", "Polski"});
    field = &page->Add<InputField>("Field");
    scroll = &page->Add<ScrollArea>("Scroll");
    // Placed inside the scroll area, so that moving it stands for scrolling.
    row = &scroll->Add<Element>("Row");
  }
};

DisplayList Capture(const Tree& tree) {
  DisplayList list;
  list.Capture(tree.root, kCanvas);
  return list;
}

TEST(DisplayList, AnUnchangedTreeGivesAnEqualList) {
  Tree tree;
  // Two captures of the same tree, so anything in the list that varied from one capture to the
  // next would fail here.
  EXPECT_EQ(Capture(tree), Capture(tree));
}

TEST(DisplayList, SettingTheSameValuesAgainChangesNothing) {
  // The status bars are set four times a second whether or not a number changed.
  Tree tree;
  const DisplayList before = Capture(tree);
  // These repeat the values from the tree's constructor. The field was given no text there, so
  // setting an empty one is no change either.
  tree.label->SetText("HP: 5/20");
  tree.slider->SetValue(0.25f);
  tree.dropdown->SetOptions({"English", "Polski"});
  tree.field->SetTextWithoutNotify("");
  EXPECT_EQ(Capture(tree), before);
}

TEST(DisplayList, EveryVisibleChangeChangesTheList) {
  // Each entry alters one thing and must move it away from its starting value; the bar, for
  // example, goes from 0.25 to 0.5. A newly drawn property needs an entry here, or leaving it out
  // of the list would go unnoticed.
  const struct {
    const char* name;
    std::function<void(Tree&)> change;
  } cases[] = {
      {"a page slides", [](Tree& t) { t.page->anchoredPosition.x = -1115.0f; }},
      {"a page is hidden", [](Tree& t) { t.page->SetActive(false); }},
      {"a row scrolls", [](Tree& t) { t.row->anchoredPosition.y += 1.0f; }},
      {"an element grows",
       [](Tree& t) {
         t.page->scale = {1.1f, 1.1f};
       }},
      {"a background appears",
       [](Tree& t) {
         t.page->background = Color{1, 2, 3, 255};
       }},
      {"a background changes colour",
       [](Tree& t) {
         t.row->background = Color{1, 2, 3, 255};
       }},
      {"corners round", [](Tree& t) { t.page->cornerRadius = 4.0f; }},
      {"a label's text", [](Tree& t) { t.label->SetText("HP: 6/20"); }},
      {"a typewriter reveals a letter", [](Tree& t) { t.label->visibleCharacters = 3; }},
      {"a label's colour", [](Tree& t) { t.label->color.r ^= 1; }},
      {"a label's size", [](Tree& t) { t.label->fontSize += 1.0f; }},
      {"a label turns bold", [](Tree& t) { t.label->bold = true; }},
      {"a label's alignment", [](Tree& t) { t.label->align = TextAlign::Right; }},
      {"a picture", [](Tree& t) { t.image->SetSprite("Sprites/icons/coin.svg"); }},
      {"a picture's tint",
       [](Tree& t) {
         t.image->tint = Color{196, 150, 60, 255};
       }},
      {"a bar fills", [](Tree& t) { t.slider->SetValue(0.5f); }},
      {"a bar's colour",
       [](Tree& t) {
         t.slider->fillColor = Color{42, 157, 143, 255};
       }},
      {"a button is pressed", [](Tree& t) { t.button->pressed = true; }},
      {"a button is disabled", [](Tree& t) { t.button->SetInteractable(false); }},
      {"a toggle flips", [](Tree& t) { t.toggle->SetIsOnWithoutNotify(true); }},
      {"a dropdown opens", [](Tree& t) { t.dropdown->SetExpanded(true); }},
      {"a dropdown's choice", [](Tree& t) { t.dropdown->SetValueWithoutNotify(1); }},
      {"a dropdown's caption", [](Tree& t) { t.dropdown->SetCaptionText("Język"); }},
      {"a field is typed into", [](Tree& t) { t.field->SetTextWithoutNotify("4"); }},
      {"a field takes the focus", [](Tree& t) { t.field->focused = true; }},
      {"a field's placeholder", [](Tree& t) { t.field->placeholder = "%"; }},
      {"an element is added", [](Tree& t) { t.page->Add<Element>("New"); }},
  };
  for (const auto& c : cases) {
    // A new tree for each entry, so that one change cannot hide behind the effect of an earlier
    // one.
    Tree tree;
    const DisplayList before = Capture(tree);
    c.change(tree);
    EXPECT_FALSE(Capture(tree) == before) << c.name;
  }
}

TEST(DisplayList, ChangesUnderAHiddenElementDoNotCount) {
  Tree tree;
  tree.page->SetActive(false);
  // Taken after the page is hidden, so the hiding itself is not part of the comparison.
  const DisplayList before = Capture(tree);
  tree.label->SetText("HP: 6/20");
  tree.slider->SetValue(1.0f);
  EXPECT_EQ(Capture(tree), before);
}

TEST(DisplayList, AnOpenListShowsItsOptionsAndClosedOneDoesNot) {
  Tree tree;
  tree.dropdown->SetExpanded(true);
  const DisplayList open = Capture(tree);
  // The extra option must count while the list is open, since its rows are on screen.
  tree.dropdown->SetOptions({"English", "Polski", "Deutsch"});
  EXPECT_FALSE(Capture(tree) == open);

  tree.dropdown->SetExpanded(false);
  const DisplayList closed = Capture(tree);
  // Closed, the options are out of sight; adding one must not cause a redraw.
  tree.dropdown->SetOptions({"English", "Polski", "Deutsch", "Русский"});
  EXPECT_EQ(Capture(tree), closed);
}

// What the window redraws: only where something changed, all of it when the shape changed.
TEST(DisplayList, TheChangedAreaCoversTheOldAndNewPlaceOfWhatChanged) {
  // The label is placed high and the slider low, well apart, so an area covering both is easy to
  // tell from one covering either.
  Tree tree;
  tree.label->anchoredPosition = {0, 300};
  tree.label->sizeDelta = {200, 50};
  tree.slider->anchoredPosition = {0, -300};
  tree.slider->sizeDelta = {400, 20};
  const DisplayList before = Capture(tree);

  // Two results must be kept apart: an area of no size means that nothing is drawn, while an empty
  // optional means that the whole window is.
  auto area = DisplayList::ChangedArea(before, Capture(tree));
  ASSERT_TRUE(area.has_value());
  EXPECT_EQ(area->width * area->height, 0.0f) << "nothing changed, nothing to draw";

  tree.label->SetText("HP: 6/20");
  // Read before the label moves, because the later checks need the place it left.
  const Rect labelRect = tree.label->CanvasRect(kCanvas);
  area = DisplayList::ChangedArea(before, Capture(tree));
  ASSERT_TRUE(area.has_value());
  EXPECT_EQ(*area, labelRect);

  // Moved as well: the place it left is redrawn too, and the slider's beside it.
  tree.label->anchoredPosition = {0, 200};
  // `before` still holds the first state, so the area must now join the slider, the label's old
  // place and its new one between them.
  tree.slider->SetValue(0.5f);
  area = DisplayList::ChangedArea(before, Capture(tree));
  ASSERT_TRUE(area.has_value());
  const Rect slider = tree.slider->CanvasRect(kCanvas);
  // The y axis points up, so y is the bottom edge: the slider sets the lower limit and the label's
  // old place the upper one.
  EXPECT_EQ(area->y, slider.y);
  EXPECT_EQ(area->y + area->height, labelRect.y + labelRect.height);
  EXPECT_LE(area->x, slider.x);

  // Shown or hidden elements, and a list that opens over the rest: everything.
  tree.toggle->SetActive(false);
  // With an element gone the two lists no longer pair up item by item, so no partial area is
  // given.
  EXPECT_FALSE(DisplayList::ChangedArea(before, Capture(tree)).has_value());
  tree.toggle->SetActive(true);
  // A new baseline, since the label and slider have changed since `before`; the opened list is
  // then the only difference.
  const DisplayList again = Capture(tree);
  tree.dropdown->SetExpanded(true);
  EXPECT_FALSE(DisplayList::ChangedArea(again, Capture(tree)).has_value());
}

}  // namespace
}  // namespace vornak::sdl
