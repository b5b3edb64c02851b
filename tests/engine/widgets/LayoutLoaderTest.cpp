// Layout files: every kind and field read into the tree, anchor presets, errors that name the
// file, the element and the key, and templates copied afresh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/DataError.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace vornak::engine {
namespace {

using nlohmann::json;

// Three tests share this layout, so a changed value must be changed in their checks as well: the
// first test compares nearly every field, the template test relies on the Row's size and its text
// "row", and the file test writes the whole string to disk and looks up Page/Hp in it.
const char* kLayout = R"({
  "root": {"name": "Scene", "anchors": "stretch", "size": [0, 0], "background": "#0B070D", "children": [
    {"name": "Page", "pos": [1115, 0], "size": [1080, 2160], "pivot": [0, 1], "scale": [0.5, 2],
     "anchorMin": [0.1, 0.2], "anchorMax": [0.3, 0.4], "active": false, "radius": 28,
     "focusOrder": ["Buy", "Sound"], "children": [
      {"name": "Title", "kind": "Label", "text": "<b>Hi</b>", "phrase": "TITLE", "fontSize": 64,
       "color": "#C4963C", "bold": true, "align": "center", "valign": "top", "wrap": false, "autoSize": true},
      {"name": "Icon", "kind": "Image", "sprite": "Sprites/icons/star.svg", "tint": "#B4282880",
       "preserveAspect": false},
      {"name": "Hp", "kind": "Slider", "value": 0.75, "fill": "#B42828", "track": "#120C14", "adjustable": true,
       "step": 0.25},
      {"name": "Buy", "kind": "Button", "interactable": false, "pressedBackground": "#302030"},
      {"name": "Sound", "kind": "Toggle", "isOn": true, "onColor": "#00FF00", "offColor": "#FF0000"},
      {"name": "Language", "kind": "Dropdown", "options": ["English", "Polski"], "value": 1, "optionHeight": 90},
      {"name": "Heal", "kind": "InputField", "text": "50", "placeholder": "%", "contentType": "integer",
       "characterLimit": 3, "fontSize": 40},
      {"name": "List", "kind": "ScrollArea", "content": "Grid", "horizontal": true, "vertical": false,
       "inertia": false, "unrestricted": true, "decelerationRate": 0.5, "scrollSensitivity": 5,
       "children": [{"name": "Grid"}]}
    ]}
  ]},
  "templates": {
    "Row": {"name": "Row", "kind": "Button", "size": [1000, 200], "children": [
      {"name": "Text", "kind": "Label", "text": "row"}]}
  }
})";

TEST(LayoutLoaderTest, ReadsEveryKindAndItsFields) {
  // The JSON is parsed by the caller, and the path is passed along as a name for messages. The
  // tree built from it belongs to `scene`, so the references taken below hold until the test ends.
  const LayoutLoader loader = LayoutLoader::FromJson(json::parse(kLayout), "scenes/Test.json");
  const std::unique_ptr<Element> scene = loader.BuildRoot();
  EXPECT_EQ(scene->Name(), "Scene");
  // The preset "stretch" becomes the two corners (0, 0) and (1, 1). With a size of [0, 0] on top,
  // the element is exactly as large as its parent.
  EXPECT_EQ(scene->anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(scene->anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(scene->sizeDelta, (Vec2{0, 0}));
  // Each pair of hex digits is one channel: 0B, 07, 0D give 11, 7, 13. Six digits leave the alpha
  // at 255.
  EXPECT_EQ(scene->background, (Color{11, 7, 13, 255}));

  // Paths start below the element they are asked of, so the root's own name "Scene" is not part of
  // them. Page gives no "kind" and is read as a plain Element.
  Element& page = scene->Find("Page");
  EXPECT_EQ(page.anchoredPosition, (Vec2{1115, 0}));
  EXPECT_EQ(page.sizeDelta, (Vec2{1080, 2160}));
  EXPECT_EQ(page.pivot, (Vec2{0, 1}));
  EXPECT_EQ(page.scale, (Vec2{0.5f, 2}));
  EXPECT_EQ(page.anchorMin, (Vec2{0.1f, 0.2f}));
  EXPECT_EQ(page.anchorMax, (Vec2{0.3f, 0.4f}));
  // Page is inactive, yet the lookups below still reach its children: finding by path does not
  // skip hidden elements.
  EXPECT_FALSE(page.ActiveSelf());
  EXPECT_EQ(page.cornerRadius, 28.0f);
  // A layout without a "background" leaves the optional empty, which is not the same as holding a
  // colour with zero alpha.
  EXPECT_FALSE(page.background.has_value());
  // The names refer to Page's own children, and a name with no descendant is an error (see the
  // table of errors), so the order can only be checked against the children the layout gives.
  EXPECT_EQ(page.focusOrder, (std::vector<std::string>{"Buy", "Sound"}));

  auto& title = scene->Get<Label>("Page/Title");
  // The markup stays in the text as written; the loader neither strips nor interprets it.
  EXPECT_EQ(title.Text(), "<b>Hi</b>");
  EXPECT_EQ(title.phrase, "TITLE");
  EXPECT_EQ(title.fontSize, 64.0f);
  EXPECT_EQ(title.color, (Color{196, 150, 60, 255}));
  EXPECT_TRUE(title.bold);
  EXPECT_EQ(title.align, TextAlign::Center);
  EXPECT_EQ(title.verticalAlign, VerticalAlign::Top);
  EXPECT_FALSE(title.wrap);
  EXPECT_TRUE(title.autoSize);

  auto& icon = scene->Get<Image>("Page/Icon");
  EXPECT_EQ(icon.Sprite(), "Sprites/icons/star.svg");
  // Eight digits carry the alpha in the last pair: B4, 28, 28, 80 give 180, 40, 40, 128.
  EXPECT_EQ(icon.tint, (Color{180, 40, 40, 128}));
  EXPECT_FALSE(icon.preserveAspect);

  auto& hp = scene->Get<Slider>("Page/Hp");
  EXPECT_EQ(hp.Value(), 0.75f);
  EXPECT_EQ(hp.fillColor, (Color{180, 40, 40, 255}));
  EXPECT_EQ(hp.trackColor, (Color{18, 12, 20, 255}));
  EXPECT_TRUE(hp.adjustable);
  EXPECT_EQ(hp.step, 0.25f);

  auto& buy = scene->Get<Button>("Page/Buy");
  EXPECT_FALSE(buy.Interactable());
  EXPECT_EQ(buy.pressedBackground, (Color{48, 32, 48, 255}));

  auto& sound = scene->Get<Toggle>("Page/Sound");
  EXPECT_TRUE(sound.IsOn());
  EXPECT_EQ(sound.onColor, (Color{0, 255, 0, 255}));
  EXPECT_EQ(sound.offColor, (Color{255, 0, 0, 255}));

  auto& language = scene->Get<Dropdown>("Page/Language");
  EXPECT_EQ(language.Options(), (std::vector<std::string>{"English", "Polski"}));
  // The value is an index counted from 0, so 1 is the second option and the caption shows
  // "Polski". It has a meaning only together with the options, which is why an index past their
  // end is refused.
  EXPECT_EQ(language.Value(), 1);
  EXPECT_EQ(language.CaptionText(), "Polski");
  EXPECT_EQ(language.optionHeight, 90.0f);

  auto& heal = scene->Get<InputField>("Page/Heal");
  EXPECT_EQ(heal.Text(), "50");
  EXPECT_EQ(heal.placeholder, "%");
  // The layout uses its own word, "integer", for the enum's IntegerNumber; the words it accepts
  // are listed in the error for an unknown contentType.
  EXPECT_EQ(heal.contentType, ContentType::IntegerNumber);
  EXPECT_EQ(heal.characterLimit, 3u);
  EXPECT_EQ(heal.fontSize, 40.0f);

  auto& list = scene->Get<ScrollArea>("Page/List");
  // The layout names the child, but the widget keeps a pointer. Comparing addresses proves that it
  // points at the Grid inside this very tree and not at a copy.
  EXPECT_EQ(list.content, &scene->Find("Page/List/Grid"));
  EXPECT_TRUE(list.horizontal);
  EXPECT_FALSE(list.vertical);
  EXPECT_FALSE(list.inertia);
  EXPECT_TRUE(list.unrestricted);
  EXPECT_EQ(list.decelerationRate, 0.5f);
  EXPECT_EQ(list.scrollSensitivity, 5.0f);
}

TEST(LayoutLoaderTest, LeftOutFieldsKeepTheWidgetDefaults) {
  const auto e =
      LayoutLoader::BuildElement(json::parse(R"({"name": "Plain", "kind": "Label"})"), "t.json", "");
  // Defaults are compared with a newly constructed Label instead of written-out numbers, so
  // changing a widget's default does not break this test; a loader that overwrites an absent field
  // does.
  const Label fresh("Fresh");
  // A cast to a reference throws when the element is not a Label, so a wrong kind fails the test
  // here.
  const auto& label = dynamic_cast<const Label&>(*e);
  EXPECT_EQ(label.sizeDelta, fresh.sizeDelta);
  EXPECT_EQ(label.pivot, fresh.pivot);
  EXPECT_EQ(label.fontSize, fresh.fontSize);
  EXPECT_EQ(label.color, fresh.color);
  EXPECT_EQ(label.wrap, fresh.wrap);
  EXPECT_TRUE(label.ActiveSelf());
  EXPECT_STREQ(label.Kind(), "Label");
}

TEST(LayoutLoaderTest, AnchorPresets) {
  struct Case {
    const char* preset;
    Vec2 min, max;
  };
  // With y upwards, top is 1 and bottom is 0. Equal min and max pin the element to a point; where
  // they differ, it stretches along that axis. "middle" is halfway up and "center" halfway across,
  // so middle-stretch spans x at y = 0.5, while center-stretch spans y at x = 0.5.
  const Case cases[] = {
      {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"top", {0.5f, 1}, {0.5f, 1}},
      {"bottom", {0.5f, 0}, {0.5f, 0}},
      {"left", {0, 0.5f}, {0, 0.5f}},
      {"right", {1, 0.5f}, {1, 0.5f}},
      {"top-left", {0, 1}, {0, 1}},
      {"top-right", {1, 1}, {1, 1}},
      {"bottom-left", {0, 0}, {0, 0}},
      {"bottom-right", {1, 0}, {1, 0}},
      {"stretch", {0, 0}, {1, 1}},
      {"top-stretch", {0, 1}, {1, 1}},
      {"middle-stretch", {0, 0.5f}, {1, 0.5f}},
      {"bottom-stretch", {0, 0}, {1, 0}},
      {"left-stretch", {0, 0}, {0, 1}},
      {"center-stretch", {0.5f, 0}, {0.5f, 1}},
      {"right-stretch", {1, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    // A braced list of pairs that each begin with a string becomes a JSON object, here {"name":
    // "E", "anchors": ...}.
    const auto e = LayoutLoader::BuildElement(json{{"name", "E"}, {"anchors", c.preset}}, "t.json", "");
    EXPECT_EQ(e->anchorMin, c.min) << c.preset;
    EXPECT_EQ(e->anchorMax, c.max) << c.preset;
  }
}

// The message of the DataError a layout raises, or "" when it loads.
std::string ErrorOf(const std::string& layout) {
  try {
    // The loader is thrown away: an error has to come out of FromJson itself, before anything is
    // built. Text that is not JSON at all raises the parser's own exception, which is not caught
    // here, so a typo in a test's layout cannot pass for an expected message.
    LayoutLoader::FromJson(json::parse(layout), "scenes/Broken.json");
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

// Puts the child at Scene/Page. The text is spliced into the list as it stands, so it may hold two
// elements with a comma between them, as in the Twin case, or something that is no object, such as
// "Box".
std::string Root(const std::string& child) {
  return R"({"root": {"name": "Scene", "children": [{"name": "Page", "children": [)" + child + "]}]}}";
}

// Faults in a template are reported on loading too, without a call to Instantiate. Their path
// begins with templates/ and the template's key, followed by the element names: in
// templates/Row/Row/T the first Row is the key and the second the element.
TEST(LayoutLoaderTest, ErrorsNameTheFileTheElementAndTheKey) {
  // `message` is a part of the expected text, not all of it. Some cases include the file's name,
  // and others begin at the element's path or stop before the end of a long list of choices.
  struct Case {
    std::string layout;
    std::string message;
  };
  // An element without a usable name is called by its index from 0, so the second child is
  // children[1]. A ScrollArea's "content" must be a direct child: "A/B" is refused although B
  // exists further down. Keys are case-sensitive, so "Kind" is an unknown field.
  const Case cases[] = {
      {Root(R"({"name": "Title", "kind": "Label", "txt": "Hi"})"),
       R"(scenes/Broken.json: Scene/Page/Title: "txt" is not a field of Label)"},
      {Root(R"({"name": "Buy", "kind": "Button", "text": "Buy"})"),
       R"(scenes/Broken.json: Scene/Page/Buy: "text" is not a field of Button)"},
      {Root(R"({"name": "Title", "kind": "Label", "fontSize": "big"})"),
       R"(scenes/Broken.json: Scene/Page/Title: "fontSize" must be a number)"},
      {Root(R"({"name": "Title", "kind": "Label", "fontSize": 0})"),
       R"(Scene/Page/Title: "fontSize" must be above 0)"},
      {Root(R"({"name": "Box", "pos": [1]})"), R"(Scene/Page/Box: "pos" must be a pair of numbers [x, y])"},
      {Root(R"({"name": "Box", "size": [1, "2"]})"), R"(Scene/Page/Box: "size" must be a pair of numbers)"},
      {Root(R"({"name": "Box", "background": "#12"})"), R"(Scene/Page/Box: "background" must be a colour)"},
      {Root(R"({"name": "Box", "background": 255})"), R"(Scene/Page/Box: "background" must be a colour)"},
      {Root(R"({"name": "Box", "active": 1})"), R"(Scene/Page/Box: "active" must be true or false)"},
      {Root(R"({"name": "Box", "radius": -1})"), R"(Scene/Page/Box: "radius" must be at least 0)"},
      {Root(R"({"name": "Box", "kind": "Panel"})"),
       R"(Scene/Page/Box: "kind" must be one of: Button, Dropdown)"},
      {Root(R"({"name": "Box", "anchors": "middle"})"), R"(Scene/Page/Box: "anchors" must be one of:)"},
      {Root(R"({"name": "Box", "anchors": "top", "anchorMin": [0, 0]})"),
       R"(Scene/Page/Box: "anchors" cannot be given with anchorMin or anchorMax)"},
      {Root(R"({"name": "T", "kind": "Label", "align": "middle"})"),
       R"(Scene/Page/T: "align" must be one of: center, left, right)"},
      {Root(R"({"name": "F", "kind": "InputField", "contentType": "decimal"})"),
       R"(Scene/Page/F: "contentType" must be one of: integer, password, standard)"},
      {Root(R"({"name": "F", "kind": "InputField", "characterLimit": -1})"),
       R"(Scene/Page/F: "characterLimit" must be 0 (no limit) or more)"},
      {Root(R"({"name": "F", "kind": "InputField", "characterLimit": 2.5})"),
       R"(Scene/Page/F: "characterLimit" must be a whole number)"},
      {Root(R"({"name": "D", "kind": "Dropdown", "options": ["a", "b"], "value": 2})"),
       R"(Scene/Page/D: "value" must be the index of one of the 2 options)"},
      {Root(R"({"name": "D", "kind": "Dropdown", "options": ["a", 2]})"),
       R"(Scene/Page/D: "options" must be a list of strings)"},
      {Root(R"({"name": "L", "kind": "ScrollArea", "children": [{"name": "Grid"}]})"),
       R"(Scene/Page/L: "content" must name the child that scrolls)"},
      {Root(R"({"name": "L", "kind": "ScrollArea", "content": "Grid", "children": [{"name": "Other"}]})"),
       R"(Scene/Page/L: "content" names no child "Grid")"},
      {Root(
           R"({"name": "L", "kind": "ScrollArea", "content": "A/B", "children": [{"name": "A", "children": [{"name": "B"}]}]})"),
       R"(Scene/Page/L: "content" names no child "A/B")"},
      {Root(
           R"({"name": "L", "kind": "ScrollArea", "content": "G", "decelerationRate": 1.5, "children": [{"name": "G"}]})"),
       R"(Scene/Page/L: "decelerationRate" must be between 0 and 1)"},
      {Root(R"({"name": "Twin"}, {"name": "Twin"})"), R"(Scene/Page/Twin: a sibling already has this name)"},
      {Root(R"({"name": "Box", "focusOrder": ["Yes"], "children": [{"name": "No"}]})"),
       R"(Scene/Page/Box: "focusOrder" names no descendant "Yes")"},
      {Root(R"({"name": "Box", "focusOrder": "Yes"})"), R"(Scene/Page/Box: "focusOrder" must be a list of strings)"},
      {Root(R"({"name": "S", "kind": "Slider", "step": 0})"), R"(Scene/Page/S: "step" must be above 0)"},
      {Root(R"({"name": "Ok"}, {"kind": "Label"})"),
       R"(Scene/Page/children[1]: "name" must be a non-empty string)"},
      {Root(R"({"name": "A/B"})"),
       R"(Scene/Page/children[0]: "name" must be a non-empty string without '/')"},
      {Root(R"("Box")"), R"(Scene/Page/children[0]: an element must be a JSON object)"},
      {Root(R"({"name": "Box", "children": {"name": "Inner"}})"),
       R"(Scene/Page/Box: "children" must be a list)"},
      {Root(R"({"name": "Box", "children": [{"name": "Inner", "Kind": "Label"}]})"),
       R"(Scene/Page/Box/Inner: "Kind" is not a field of Element)"},
      {R"({"root": {"name": "Scene"}, "template": {}})",
       R"(scenes/Broken.json: "template" is not a layout field)"},
      {R"({"templates": {}})", R"(scenes/Broken.json: the layout has no "root")"},
      {R"([])", R"(scenes/Broken.json: a layout must be a JSON object)"},
      {R"({"root": {"name": "S"}, "templates": []})", R"("templates" must be an object)"},
      {R"({"root": {"name": "S"}, "templates": {"Row": {"name": "Row", "children": [{"name": "T", "kind": "Label", "colour": "#FFFFFF"}]}}})",
       R"(scenes/Broken.json: templates/Row/Row/T: "colour" is not a field of Label)"},
  };
  for (const Case& c : cases) {
    // An empty result means that the layout loaded; no expected message is empty, so such a case
    // fails the search below.
    const std::string message = ErrorOf(c.layout);
    EXPECT_NE(message.find(c.message), std::string::npos) << "got: " << message << "\nwanted: " << c.message;
  }
  // The wrapper with a plain child loads without an error, which shows that the messages above
  // come from the children put into it and not from Root's own text.
  EXPECT_EQ(ErrorOf(Root(R"({"name": "Box"})")), "");
}

TEST(LayoutLoaderTest, TemplatesAreCopiedAfreshEachTime) {
  const LayoutLoader loader = LayoutLoader::FromJson(json::parse(kLayout), "scenes/Test.json");
  EXPECT_TRUE(loader.HasTemplate("Row"));
  EXPECT_FALSE(loader.HasTemplate("Tile"));
  Element grid("Grid");
  // The third argument renames the copy's top element to "0"; without it the copy keeps the
  // template's name, "Row". Either way the copy belongs to `grid`, and the result is a reference
  // into it.
  Element& first = loader.Instantiate("Row", grid, "0");
  Element& second = loader.Instantiate("Row", grid);
  // Stops the test on a wrong count, because the next lines index both children.
  ASSERT_EQ(grid.Children().size(), 2u);
  EXPECT_EQ(grid.Children()[0].get(), &first);
  EXPECT_EQ(grid.Children()[1].get(), &second);
  EXPECT_EQ(first.Name(), "0");
  EXPECT_EQ(second.Name(), "Row");
  EXPECT_EQ(first.Parent(), &grid);
  EXPECT_STREQ(first.Kind(), "Button");

  // The first copy is changed in a child and in its own size, to show that copies share neither
  // level.
  auto& firstText = first.Get<Label>("Text");
  firstText.SetText("changed");
  first.sizeDelta = {1, 1};
  // `second` was made before the change and must not see it. The copy made on the next line comes
  // after it and still measures 1000 × 200, so the template itself is untouched as well.
  EXPECT_EQ(second.Get<Label>("Text").Text(), "row");
  EXPECT_EQ(loader.Instantiate("Row", grid, "2").sizeDelta, (Vec2{1000, 200}));
  // An unknown template is an error and not an empty element; HasTemplate answers the same
  // question without throwing.
  EXPECT_THROW(loader.Instantiate("Tile", grid), DataError);

  // The whole tree too: each build is a new one.
  const auto one = loader.BuildRoot();
  // Both trees exist at once, so a Title shared between them would show the "x" set on the first.
  const auto two = loader.BuildRoot();
  one->Get<Label>("Page/Title").SetText("x");
  EXPECT_EQ(two->Get<Label>("Page/Title").Text(), "<b>Hi</b>");
}

TEST(LayoutLoaderTest, FilesThatCannotBeReadOrParsedAreDataErrors) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  const auto folder =
      std::filesystem::temp_directory_path() / ("vornak-layout-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // This path is only named and never written, so opening it has to fail.
  const auto missing = (folder / "Missing.json").string();
  const auto broken = (folder / "Broken.json").string();
  const auto good = (folder / "Good.json").string();
  // The comma after "S" makes this invalid JSON. Each unnamed stream is destroyed at the end of
  // its statement, which flushes and closes the file before it is read below.
  std::ofstream(broken) << R"({"root": {"name": "S",}})";
  std::ofstream(good) << kLayout;

  // Gives the error's text, or "" when the file loads. Any exception other than a DataError passes
  // through and fails the test.
  auto messageOf = [](const std::string& path) -> std::string {
    try {
      LayoutLoader::FromFile(path);
    } catch (const DataError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(messageOf(missing), missing + ": cannot be opened");
  // A search backwards from position 0 can match only at the start, so this checks the prefix.
  // What follows is the parser's own wording, which is left open.
  EXPECT_EQ(messageOf(broken).rfind(broken + ": not valid JSON: ", 0), 0u) << messageOf(broken);
  EXPECT_EQ(messageOf(good), "");
  // The std::string makes this a comparison of characters and not of pointers. The temporary
  // loader and tree live until the end of the statement, long enough for Kind() to be read.
  EXPECT_EQ(LayoutLoader::FromFile(good).BuildRoot()->Find("Page/Hp").Kind(), std::string("Slider"));
  // The checks above are EXPECTs, which let the test go on after a failure, so a failed comparison
  // still reaches this removal.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vornak::engine
