// The small widgets: colours, bars, toggles, dropdowns, input fields, and the console's tree dump.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Geometry.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TreeDump.h"

namespace vornak::engine {
namespace {

// Six digits give an opaque colour, with alpha 255; eight take alpha from the last pair, so cc is
// 12 * 16 + 12 = 204. A missing #, five or seven digits, or one character that is no hex digit
// refuses the whole text with nullopt, never a partly read colour.
TEST(WidgetsTest, ColorParsesHexWithOptionalAlpha) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  const Case cases[] = {
      {"#FF8000", Color{255, 128, 0, 255}},
      {"#ff8000cc", Color{255, 128, 0, 204}},
      {"#0B070D", Color{11, 7, 13, 255}},
      {"#00000000", Color{0, 0, 0, 0}},
      {"FF8000", std::nullopt},
      {"#FF800", std::nullopt},
      {"#FF8000C", std::nullopt},
      {"#GG0000", std::nullopt},
      {"#FF 000", std::nullopt},
      {"", std::nullopt},
      {"#", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Color::Parse(c.text), c.expected) << c.text;
}

// Value() gives back what was set, while DrawnValue() clamps it to 0..1: 1.5 stays 1.5 but draws
// as 1, and minus infinity draws as 0. NaN has no place in the range and draws as an empty bar.
TEST(WidgetsTest, SliderDrawsItsValueClampedAndNothingForNaN) {
  const float inf = std::numeric_limits<float>::infinity();
  const float cases[][2] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
                            {1.5f, 1.0f},   {inf, 1.0f},  {-inf, 0.0f}, {NAN, 0.0f}};
  for (const auto& c : cases) {
    Slider bar("Bar");
    bar.SetValue(c[0]);
    EXPECT_EQ(bar.DrawnValue(), c[1]) << c[0];
    // NaN is not equal even to itself, so EXPECT_EQ would fail on that row although the value was
    // kept.
    if (!std::isnan(c[0])) {
      EXPECT_EQ(bar.Value(), c[0]);  // the value itself is kept
    }
  }
}

// The toggle starts off. The first SetIsOn is heard as true, the second changes nothing, and Click
// turns it off and is heard as false. The last Click is heard as false again, because the silent
// call had switched it on in between.
TEST(WidgetsTest, ToggleNotifiesOnlyWhenItChanges) {
  Toggle toggle("Sound");
  std::vector<bool> heard;
  toggle.onValueChanged.push_back([&](bool on) { heard.push_back(on); });
  toggle.SetIsOn(true);
  toggle.SetIsOn(true);
  toggle.Click();
  // Changes the state without telling listeners, which leaves the SetIsOn(true) after it with
  // nothing to change and so nothing to report.
  toggle.SetIsOnWithoutNotify(true);
  toggle.SetIsOn(true);
  toggle.Click();
  EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(toggle.IsOn());
}

// An index out of range is clamped to the nearest option, and listeners hear only a real change of
// the clamped value. With 2 selected, setting 7 clamps to 2 and is silent; setting -3 clamps to 0
// and is heard.
TEST(WidgetsTest, DropdownKeepsItsValueInRangeAndItsCaptionInStep) {
  Dropdown dropdown("Language");
  std::vector<int> heard;
  dropdown.onValueChanged.push_back([&](int value) { heard.push_back(value); });
  dropdown.SetOptions({"English", "Polski", "Deutsch"});
  EXPECT_EQ(dropdown.CaptionText(), "English");

  // The steps run on one dropdown, so each starts from the value the step before it left; their
  // order matters.
  struct Step {
    int set;
    bool notify;
    int value;
    const char* caption;
  };
  const Step steps[] = {
      {2, true, 2, "Deutsch"}, {2, true, 2, "Deutsch"}, {7, true, 2, "Deutsch"},  {-3, true, 0, "English"},
      {1, false, 1, "Polski"}, {1, true, 1, "Polski"},  {9, false, 2, "Deutsch"},
  };
  for (const Step& s : steps) {
    if (s.notify) {
      dropdown.SetValue(s.set);
    } else {
      dropdown.SetValueWithoutNotify(s.set);
    }
    EXPECT_EQ(dropdown.Value(), s.value) << s.set;
    EXPECT_EQ(dropdown.CaptionText(), s.caption) << s.set;
  }
  // Seven steps give two notifications: 0 to 2, then 2 to 0. The later moves to 1 and back to 2
  // went through SetValueWithoutNotify.
  EXPECT_EQ(heard, (std::vector<int>{2, 0}));

  // The caption follows the value even after code wrote another text.
  dropdown.SetCaptionText("...");
  // The value is already 2 after the last step, so this call notifies nobody, yet it must still
  // write the caption again.
  dropdown.SetValue(2);
  EXPECT_EQ(dropdown.CaptionText(), "Deutsch");

  // Fewer options pull the value back in, quietly.
  dropdown.SetOptions({"English"});
  EXPECT_EQ(dropdown.Value(), 0);
  EXPECT_EQ(dropdown.CaptionText(), "English");
  dropdown.SetOptions({});
  // With no options left the value rests at 0, not at -1, and the caption is empty.
  EXPECT_EQ(dropdown.Value(), 0);
  EXPECT_EQ(dropdown.CaptionText(), "");
  EXPECT_EQ(heard, (std::vector<int>{2, 0}));
}

TEST(WidgetsTest, DropdownPickingAnOptionClosesTheList) {
  Dropdown dropdown("Language");
  dropdown.SetOptions({"English", "Polski"});
  std::vector<std::pair<int, bool>> heard;  // value, and whether the list was still open
  // Reading Expanded() inside the listener pins the order: the list closes first and the listeners
  // run after, hence the false in {1, false}.
  dropdown.onValueChanged.push_back([&](int value) { heard.push_back({value, dropdown.Expanded()}); });
  dropdown.Click();
  EXPECT_TRUE(dropdown.Expanded());
  dropdown.PickOption(1);
  EXPECT_FALSE(dropdown.Expanded());
  EXPECT_EQ(dropdown.CaptionText(), "Polski");
  dropdown.Click();
  dropdown.PickOption(1);  // the same option: closes, says nothing
  EXPECT_FALSE(dropdown.Expanded());
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{1, false}}));
}

// The typed text is filtered character by character, and what remains is cut at the limit. In an
// integer field a minus counts only as the very first character: "--1" becomes "-1", and a "-"
// typed after "5" is dropped.
TEST(WidgetsTest, InputFieldTypingFollowsItsContentTypeAndLimit) {
  struct Case {
    ContentType type;
    // Zero means no limit. Other limits count characters, not bytes: two letters of two bytes each
    // still leave room for a third under a limit of 3.
    size_t limit;
    const char* before;
    const char* typed;
    const char* after;
  };
  const auto integer = ContentType::IntegerNumber;
  const auto standard = ContentType::Standard;
  const Case cases[] = {
      {integer, 0, "", "-12a3", "-123"},
      {integer, 0, "5", "-", "5"},
      {integer, 0, "", "--1", "-1"},
      {integer, 0, "-", "-", "-"},
      {integer, 0, "", "1.5e3", "153"},
      {integer, 0, "", "\xEF\xBC\x95", ""},  // a full-width digit is not a digit here
      {integer, 3, "12", "345", "123"},
      {standard, 0, "ab", "cd", "abcd"},
      {standard, 0, "", "-1.5 x", "-1.5 x"},
      {standard, 3, "ab", "cdef", "abc"},
      {standard, 3, "abc", "d", "abc"},
      {standard, 3, "\xC5\xBC\xC3\xB3", "\xC5\x82w", "\xC5\xBC\xC3\xB3\xC5\x82"},  // żó + łw -> żół
      {standard, 2, "", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    InputField field("Field");
    field.contentType = c.type;
    field.characterLimit = c.limit;
    field.SetTextWithoutNotify(c.before);
    std::vector<std::string> heard;
    field.onValueChanged.push_back([&](const std::string& text) { heard.push_back(text); });
    // The whole text goes in with one call and is heard once, as the final text: "-12a3" reports
    // "-123" and no steps in between.
    field.Type(c.typed);
    EXPECT_EQ(field.Text(), c.after) << c.before << " + " << c.typed;
    // A keystroke that changes nothing says nothing.
    const std::vector<std::string> expected =
        std::string(c.before) == c.after ? std::vector<std::string>{} : std::vector<std::string>{c.after};
    EXPECT_EQ(heard, expected) << c.before << " + " << c.typed;
  }
}

// Backspace has to remove all the bytes of the last UTF-8 character, from one up to four; cutting
// a single byte would leave broken text behind.
TEST(WidgetsTest, InputFieldBackspaceRemovesOneWholeCharacter) {
  const char* cases[][2] = {
      {"ab", "a"},
      {"a\xC5\xBC", "a"},          // ż
      {"a\xE2\x82\xAC", "a"},      // €
      {"a\xF0\x9F\x98\x80", "a"},  // an emoji
      {"\xC5\xBC", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    InputField field("Field");
    field.SetTextWithoutNotify(c[0]);
    int heard = 0;
    field.onValueChanged.push_back([&](const std::string&) { ++heard; });
    field.Backspace();
    EXPECT_EQ(field.Text(), c[1]);
    // An empty field has nothing to remove, so Backspace there must not notify.
    EXPECT_EQ(heard, std::string(c[0]).empty() ? 0 : 1);
  }
}

// Each level is indented by two more spaces, and children come in the order they were added. A
// dump is read line by line, so label text is escaped to keep one element on one line.
TEST(WidgetsTest, TreeDumpShowsOneLinePerElementWithItsState) {
  Element root("MainScene");
  auto& page = root.Add<Element>("Settings");
  auto& title = page.Add<Label>("Title");
  // Holds a quote, a backslash, a newline, a tab and a control byte, which all come out escaped,
  // and a rich text tag, which is printed as it stands.
  title.SetText("Say \"hi\"\\\n<b>now</b>\t\x01");
  auto& back = page.Add<Button>("Back");
  // Only a disabled button prints its interactable state; the Ok button below gets no such field.
  back.SetInteractable(false);
  page.Add<Button>("Ok");
  auto& bar = page.Add<Slider>("Hp");
  bar.SetValue(0.25f);
  auto& sound = page.Add<Toggle>("Sound");
  sound.SetIsOnWithoutNotify(true);
  auto& language = page.Add<Dropdown>("Language");
  language.SetOptions({"English", "Polski"});
  language.SetValueWithoutNotify(1);
  auto& heal = page.Add<InputField>("Heal");
  heal.SetTextWithoutNotify("50");
  page.Add<Element>("Popup").SetActive(false);
  // Hiding the page leaves its children's own flags alone: Title is still dumped as shown under a
  // hidden parent.
  page.SetActive(false);

  EXPECT_EQ(DumpTree(root),
            "MainScene [Element] shown\n"
            "  Settings [Element] hidden\n"
            "    Title [Label] shown text=\"Say \\\"hi\\\"\\\\\\n<b>now</b>\\t\\x01\"\n"
            "    Back [Button] shown interactable=0\n"
            "    Ok [Button] shown\n"
            "    Hp [Slider] shown value=0.25\n"
            "    Sound [Toggle] shown value=1\n"
            "    Language [Dropdown] shown value=1\n"
            "    Heal [InputField] shown value=\"50\"\n"
            "    Popup [Element] hidden\n");
  // Any element can be the top of a dump. The second argument is the starting depth, so 1 gives an
  // indent of two spaces.
  EXPECT_EQ(DumpTree(bar, 1), "  Hp [Slider] shown value=0.25\n");
}

}  // namespace
}  // namespace vornak::engine
