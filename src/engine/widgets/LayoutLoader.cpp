/*
 * Turns layout JSON into element trees and refuses anything it does not recognise with a
 * DataError. Build does the work recursively: it checks the name, the kind and the set of keys,
 * makes the element, reads the common and the kind-specific fields through a NodeReader, then
 * builds and adopts the children. References by name (a scroll area's content, the focus order)
 * are resolved only after the children exist. The loader keeps the JSON, not the elements: loading
 * builds the root and the templates once as a check and discards the result, and later calls build
 * fresh copies from the same JSON.
 */
#include "engine/widgets/LayoutLoader.h"

#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/DataError.h"
#include "engine/JsonFile.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TypeScale.h"

namespace vornak::engine {

namespace {

using nlohmann::json;

// Keys accepted on an element of any kind. A new common field needs its key here as well as a read
// in Build, or layouts using it are refused as having an unknown field.
const std::set<std::string_view> kCommonKeys = {"name", "kind",  "anchorMin", "anchorMax",  "anchors", "pivot",   "pos",
                                                "size", "scale", "active",    "background", "radius",  "children", "focusOrder"};

// What Build needs to know about a kind: the keys it accepts beyond the common ones, and how to
// make an empty element of it from a name.
struct KindInfo {
  std::set<std::string_view> keys;
  std::function<std::unique_ptr<Element>(std::string)> make;
};

template <typename T>
std::unique_ptr<Element> Make(std::string name) {
  return std::make_unique<T>(std::move(name));
}

// The table decides which kinds and keys are accepted, but ReadKindFields does the reading. A new
// kind needs both: a key listed here and not read there would be accepted and have no effect.
const std::map<std::string, KindInfo, std::less<>>& Kinds() {
  static const std::map<std::string, KindInfo, std::less<>> kinds = {
      {"Element", {{}, Make<Element>}},
      {"Label", {{"text", "phrase", "fontSize", "color", "bold", "align", "valign", "wrap", "autoSize"}, Make<Label>}},
      {"Image", {{"sprite", "tint", "preserveAspect"}, Make<Image>}},
      {"Slider", {{"value", "fill", "track", "adjustable", "step"}, Make<Slider>}},
      {"Button", {{"interactable", "pressedBackground"}, Make<Button>}},
      {"Toggle", {{"isOn", "onColor", "offColor"}, Make<Toggle>}},
      {"Dropdown", {{"options", "value", "optionHeight"}, Make<Dropdown>}},
      {"InputField", {{"text", "placeholder", "contentType", "characterLimit", "fontSize"}, Make<InputField>}},
      {"ScrollArea",
       {{"content", "horizontal", "vertical", "inertia", "unrestricted", "decelerationRate", "scrollSensitivity"},
        Make<ScrollArea>}},
  };
  return kinds;
}

// Anchor presets: "<edge>-stretch" hugs that edge and stretches along it.
const std::map<std::string, std::pair<Vec2, Vec2>, std::less<>>& AnchorPresets() {
  // Each pair is anchorMin, then anchorMax, with y upwards, so the top edge is y = 1.
  // "top-stretch" runs from (0, 1) to (1, 1): its extent is the parent's full width and no height,
  // so a size of [0, 120] makes a full-width strip 120 units high.
  static const std::map<std::string, std::pair<Vec2, Vec2>, std::less<>> presets = {
      {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}},         {"top", {{0.5f, 1.0f}, {0.5f, 1.0f}}},
      {"bottom", {{0.5f, 0.0f}, {0.5f, 0.0f}}},         {"left", {{0.0f, 0.5f}, {0.0f, 0.5f}}},
      {"right", {{1.0f, 0.5f}, {1.0f, 0.5f}}},          {"top-left", {{0.0f, 1.0f}, {0.0f, 1.0f}}},
      {"top-right", {{1.0f, 1.0f}, {1.0f, 1.0f}}},      {"bottom-left", {{0.0f, 0.0f}, {0.0f, 0.0f}}},
      {"bottom-right", {{1.0f, 0.0f}, {1.0f, 0.0f}}},   {"stretch", {{0.0f, 0.0f}, {1.0f, 1.0f}}},
      {"top-stretch", {{0.0f, 1.0f}, {1.0f, 1.0f}}},    {"middle-stretch", {{0.0f, 0.5f}, {1.0f, 0.5f}}},
      {"bottom-stretch", {{0.0f, 0.0f}, {1.0f, 0.0f}}}, {"left-stretch", {{0.0f, 0.0f}, {0.0f, 1.0f}}},
      {"center-stretch", {{0.5f, 0.0f}, {0.5f, 1.0f}}}, {"right-stretch", {{1.0f, 0.0f}, {1.0f, 1.0f}}},
  };
  return presets;
}

// Lists a table's keys for an error message, in the map's sorted order, so a message names the
// same choices the lookup accepts.
std::string Names(const auto& table) {
  std::string names;
  for (const auto& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.first);
  return names;
}

// Reads one element's fields; every complaint names the file, the element's path and the key.
class NodeReader {
 public:
  // The JSON node and the source name are held by reference, so both must outlive the reader; the
  // path is its own copy.
  NodeReader(const json& node, const std::string& source, std::string path)
      : node_(node), source_(source), path_(std::move(path)) {}

  // Both forms throw and never return, which lets callers use a checked value right after the test
  // without an else branch. A message reads like: page.json: Menu/Title: "bold" must be true or
  // false.
  [[noreturn]] void Fail(const std::string& problem) const { throw DataError(source_ + ": " + path_ + ": " + problem); }
  [[noreturn]] void Fail(std::string_view key, const std::string& problem) const {
    Fail("\"" + std::string(key) + "\" " + problem);
  }

  // Returns a pointer into the JSON node, or null for a missing key. A key written with a JSON
  // null is present, so it goes on to the type check and fails there.
  const json* Find(std::string_view key) const {
    auto it = node_.find(key);
    return it == node_.end() ? nullptr : &*it;
  }
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  // This and the other Read overloads leave `out` untouched when the key is missing, so the
  // defaults set in the widget classes are also the layout's defaults.
  void Read(std::string_view key, bool& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_boolean()) Fail(key, "must be true or false");
      out = v->get<bool>();
    }
  }
  void Read(std::string_view key, std::string& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_string()) Fail(key, "must be a string");
      out = v->get<std::string>();
    }
  }
  // Whole numbers are accepted too: 48 and 48.0 both give 48.0f.
  void Read(std::string_view key, float& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_number()) Fail(key, "must be a number");
      out = static_cast<float>(v->get<double>());
    }
  }
  // A number that must stay at or above `least` (strictly above when `strict`).
  // A size of the type scale by its name ("body"), or a number of layout units above 0.
  void ReadFontSize(std::string_view key, float& out) const {
    // A string must be a name from the type scale. Everything else, a missing key included, goes
    // to the numeric check below, which leaves the default in place when there is no key.
    if (const json* v = Find(key); v && v->is_string()) {
      const auto named = typescale::Named(v->get<std::string>());
      if (!named) Fail(key, "must be a number or one of title, heading, body, small");
      out = *named;
      return;
    }
    ReadAtLeast(key, out, 0.0f, true);
  }
  void ReadAtLeast(std::string_view key, float& out, float least, bool strict) const {
    Read(key, out);
    // Only a value given in the layout is checked, not the default already in `out`. The
    // comparisons are negated so that a NaN, which compares false with everything, is refused as
    // well. With a least of 0, the value 0 passes when not strict and fails when strict.
    if (Has(key) && (strict ? !(out > least) : !(out >= least))) {
      Fail(key, std::string("must be ") + (strict ? "above " : "at least ") + Format(least));
    }
  }
  void Read(std::string_view key, int& out) const {
    if (const json* v = Find(key)) {
      // A number written with a fraction part is refused even when it is whole, such as 2.0,
      // because the JSON library stores it as floating point.
      if (!v->is_number_integer()) Fail(key, "must be a whole number");
      const auto value = v->get<int64_t>();
      // The range is checked on the 64-bit value, before narrowing: 3000000000 is reported here
      // instead of wrapping to a negative int.
      if (value < INT32_MIN || value > INT32_MAX) Fail(key, "is out of range");
      out = static_cast<int>(value);
    }
  }
  void Read(std::string_view key, Vec2& out) const {
    if (const json* v = Find(key)) {
      // The array test and the size test come first, because the two element accesses after them
      // rely on both.
      if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        Fail(key, "must be a pair of numbers [x, y]");
      }
      out = {static_cast<float>((*v)[0].get<double>()), static_cast<float>((*v)[1].get<double>())};
    }
  }
  void Read(std::string_view key, Color& out) const {
    if (const json* v = Find(key)) out = ColorOf(key, *v);
  }
  void Read(std::string_view key, std::optional<Color>& out) const {
    if (const json* v = Find(key)) out = ColorOf(key, *v);
  }
  // Reads an enum by looking its word up in `names`, which also supplies the choices listed in the
  // error.
  template <typename E>
  void Read(std::string_view key, E& out, const std::map<std::string, E, std::less<>>& names) const {
    if (const json* v = Find(key)) {
      // A value that is not a string is treated as a word not found, so both mistakes give the
      // same message.
      auto it = v->is_string() ? names.find(v->get<std::string>()) : names.end();
      if (it == names.end()) Fail(key, "must be one of: " + Names(names));
      out = it->second;
    }
  }
  // Unlike the Read overloads, a missing key gives an empty list rather than keeping an earlier
  // value. One item of another type fails the whole list.
  std::vector<std::string> Strings(std::string_view key) const {
    std::vector<std::string> strings;
    if (const json* v = Find(key)) {
      if (!v->is_array()) Fail(key, "must be a list of strings");
      for (const json& item : *v) {
        if (!item.is_string()) Fail(key, "must be a list of strings");
        strings.push_back(item.get<std::string>());
      }
    }
    return strings;
  }

 private:
  Color ColorOf(std::string_view key, const json& v) const {
    // The string test must come first: asking the JSON library for a string from another type
    // would throw its own exception, without the file and the element's path.
    const auto color = v.is_string() ? Color::Parse(v.get<std::string>()) : std::nullopt;
    if (!color) Fail(key, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *color;
  }
  // Stream output keeps limits short in messages: 0 prints as "0", where std::to_string would give
  // "0.000000".
  static std::string Format(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
  }

  const json& node_;
  const std::string& source_;
  std::string path_;
};

// Reads the fields that belong to the element's kind, picked by its runtime type. The first
// matching cast wins, so a kind derived from another one tested here must come before its base. A
// plain Element matches nothing and has no further fields. Children are not built yet at this
// point, so a field that refers to a child has to wait for Build.
void ReadKindFields(Element& element, const NodeReader& in) {
  if (auto* label = dynamic_cast<Label*>(&element)) {
    // SetText bumps the label's revision even for an empty text, so it is called only when the
    // layout gives one.
    if (in.Has("text")) {
      std::string text;
      in.Read("text", text);
      label->SetText(std::move(text));
    }
    in.Read("phrase", label->phrase);
    in.ReadFontSize("fontSize", label->fontSize);
    in.Read("color", label->color);
    in.Read("bold", label->bold);
    in.Read("align", label->align,
            {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    in.Read("valign", label->verticalAlign,
            {{"top", VerticalAlign::Top}, {"middle", VerticalAlign::Middle}, {"bottom", VerticalAlign::Bottom}});
    in.Read("wrap", label->wrap);
    in.Read("autoSize", label->autoSize);
  } else if (auto* image = dynamic_cast<Image*>(&element)) {
    std::string sprite;
    in.Read("sprite", sprite);
    image->SetSprite(std::move(sprite));
    in.Read("tint", image->tint);
    in.Read("preserveAspect", image->preserveAspect);
  } else if (auto* slider = dynamic_cast<Slider*>(&element)) {
    // The local starts from the widget's own value, so with no "value" key the setter is handed
    // the default back. The button and the toggle below use the same pattern.
    float value = slider->Value();
    in.Read("value", value);
    slider->SetValue(value);
    in.Read("fill", slider->fillColor);
    in.Read("track", slider->trackColor);
    in.Read("adjustable", slider->adjustable);
    in.ReadAtLeast("step", slider->step, 0.0f, true);
  } else if (auto* button = dynamic_cast<Button*>(&element)) {
    bool interactable = button->Interactable();
    in.Read("interactable", interactable);
    button->SetInteractable(interactable);
    in.Read("pressedBackground", button->pressedBackground);
  } else if (auto* toggle = dynamic_cast<Toggle*>(&element)) {
    bool on = toggle->IsOn();
    in.Read("isOn", on);
    toggle->SetIsOnWithoutNotify(on);
    in.Read("onColor", toggle->onColor);
    in.Read("offColor", toggle->offColor);
  } else if (auto* dropdown = dynamic_cast<Dropdown*>(&element)) {
    // The options go in before the index is read, since the index is checked against their count.
    dropdown->SetOptions(in.Strings("options"));
    int value = 0;
    in.Read("value", value);
    const int count = static_cast<int>(dropdown->Options().size());
    // With three options the index may be 0 to 2. With none, the max lets 0 through, so a dropdown
    // filled later by code may still state its starting value.
    if (in.Has("value") && (value < 0 || value >= std::max(count, 1))) {
      in.Fail("value", "must be the index of one of the " + std::to_string(count) + " options");
    }
    dropdown->SetValueWithoutNotify(value);
    in.ReadAtLeast("optionHeight", dropdown->optionHeight, 0.0f, true);
  } else if (auto* field = dynamic_cast<InputField*>(&element)) {
    std::string text;
    in.Read("text", text);
    field->SetTextWithoutNotify(std::move(text));
    in.Read("placeholder", field->placeholder);
    in.Read("contentType", field->contentType,
            {{"standard", ContentType::Standard},
             {"integer", ContentType::IntegerNumber},
             {"password", ContentType::Password}});
    // Read as a signed int first, so that a negative limit is reported. Cast straight to size_t,
    // -1 would become an enormous limit.
    int limit = 0;
    in.Read("characterLimit", limit);
    if (limit < 0) in.Fail("characterLimit", "must be 0 (no limit) or more");
    field->characterLimit = static_cast<size_t>(limit);
    in.ReadFontSize("fontSize", field->fontSize);
  } else if (auto* area = dynamic_cast<ScrollArea*>(&element)) {
    in.Read("horizontal", area->horizontal);
    in.Read("vertical", area->vertical);
    in.Read("inertia", area->inertia);
    in.Read("unrestricted", area->unrestricted);
    in.ReadAtLeast("decelerationRate", area->decelerationRate, 0.0f, false);
    // The call above checks the lower bound only; this adds the upper one, with 1 itself allowed.
    if (area->decelerationRate > 1.0f) in.Fail("decelerationRate", "must be between 0 and 1");
    in.Read("scrollSensitivity", area->scrollSensitivity);
  }
}

// Builds one element and its subtree. `parentPath` is used only for messages, and `stand_in` takes
// the name's place in them until a valid name has been read: the third child of "Menu" is reported
// as "Menu/children[2]" if its name is missing, and as "Menu/Title" once it is known.
std::unique_ptr<Element> Build(const json& node, const std::string& source, const std::string& parentPath,
                               const std::string& stand_in) {
  const auto join = [&parentPath](const std::string& part) {
    return parentPath.empty() ? part : parentPath + "/" + part;
  };
  if (!node.is_object()) {
    throw DataError(source + ": " + join(stand_in) + ": an element must be a JSON object");
  }
  auto nameIt = node.find("name");
  // A slash is refused because paths use it as the separator, so such a name could not be looked
  // up. The tests run in this order because reading a string is valid only after is_string has
  // passed.
  if (nameIt == node.end() || !nameIt->is_string() || nameIt->get<std::string>().empty() ||
      nameIt->get<std::string>().find('/') != std::string::npos) {
    throw DataError(source + ": " + join(stand_in) + ": \"name\" must be a non-empty string without '/'");
  }
  const std::string name = nameIt->get<std::string>();
  const std::string path = join(name);
  NodeReader in(node, source, path);

  std::string kind = "Element";
  in.Read("kind", kind);
  auto kindIt = Kinds().find(kind);
  if (kindIt == Kinds().end()) in.Fail("kind", "must be one of: " + Names(Kinds()));
  const KindInfo& info = kindIt->second;
  // Missing keys fall back to defaults without a word, so a misspelt key would go unnoticed
  // without this loop. It also catches keys of another kind, such as "sprite" on a Label.
  for (const auto& entry : node.items()) {
    if (!kCommonKeys.count(entry.key()) && !info.keys.count(entry.key())) {
      in.Fail(entry.key(), "is not a field of " + kind);
    }
  }

  std::unique_ptr<Element> element = info.make(name);
  // A preset sets both anchors, so giving either one beside it would be ambiguous and is an error.
  // With a preset, the two anchor reads further down find no key and change nothing. Without one,
  // a lone "anchorMin" or "anchorMax" leaves the other at the centre.
  if (in.Has("anchors")) {
    if (in.Has("anchorMin") || in.Has("anchorMax")) {
      in.Fail("anchors", "cannot be given with anchorMin or anchorMax");
    }
    const json& preset = *in.Find("anchors");
    auto it = preset.is_string() ? AnchorPresets().find(preset.get<std::string>()) : AnchorPresets().end();
    if (it == AnchorPresets().end()) in.Fail("anchors", "must be one of: " + Names(AnchorPresets()));
    element->anchorMin = it->second.first;
    element->anchorMax = it->second.second;
  }
  in.Read("anchorMin", element->anchorMin);
  in.Read("anchorMax", element->anchorMax);
  in.Read("pivot", element->pivot);
  in.Read("pos", element->anchoredPosition);
  in.Read("size", element->sizeDelta);
  in.Read("scale", element->scale);
  // Kept in a local until the subtree is complete; the element itself stays at its shown default
  // while children are added.
  bool active = true;
  in.Read("active", active);
  in.Read("background", element->background);
  in.ReadAtLeast("radius", element->cornerRadius, 0.0f, false);
  element->focusOrder = in.Strings("focusOrder");
  ReadKindFields(*element, in);

  // Each child arrives as a finished subtree and is adopted in list order, which is also the draw
  // order. If a later one fails, the exception frees everything built so far through the
  // unique_ptrs.
  if (const json* children = in.Find("children")) {
    if (!children->is_array()) in.Fail("children", "must be a list of elements");
    std::set<std::string> names;
    for (size_t i = 0; i < children->size(); ++i) {
      std::unique_ptr<Element> child = Build((*children)[i], source, path, "children[" + std::to_string(i) + "]");
      // Code finds elements by path, so a second child of the same name could never be reached.
      if (!names.insert(child->Name()).second) {
        throw DataError(source + ": " + path + "/" + child->Name() + ": a sibling already has this name");
      }
      element->Adopt(std::move(child));
    }
  }

  // This has to follow the children, as `content` points at one of them. The pointer does not own
  // its target, and each built copy of a layout gets a pointer into its own tree.
  if (auto* area = dynamic_cast<ScrollArea*>(element.get())) {
    std::string content;
    in.Read("content", content);
    if (content.empty()) in.Fail("content", "must name the child that scrolls");
    area->content = element->TryFind(content);
    // TryFind also accepts longer paths, so the parent is compared as well: "List/Row" may find an
    // element, but it is a grandchild and is refused.
    if (!area->content || area->content->Parent() != area) {
      in.Fail("content", "names no child \"" + content + "\"");
    }
  }
  // Paths start at this element and may go several levels down, for example "Panel/Ok". They can
  // be checked only now that all the descendants are in place.
  for (const std::string& named : element->focusOrder) {
    if (!element->TryFind(named)) in.Fail("focusOrder", "names no descendant \"" + named + "\"");
  }
  // Last, so nothing is announced while the subtree is still being built.
  element->SetActive(active);
  return element;
}

}  // namespace

// The path doubles as the source name that starts each error message.
LayoutLoader LayoutLoader::FromFile(const std::string& path) { return FromJson(ReadJsonFile(path), path); }

LayoutLoader LayoutLoader::FromJson(const json& layout, const std::string& sourceName) {
  if (!layout.is_object()) throw DataError(sourceName + ": a layout must be a JSON object");
  for (const auto& entry : layout.items()) {
    // Only these two fields are known at the top level, so a misspelt "templates" is reported here
    // instead of looking like a layout without any.
    if (entry.key() != "root" && entry.key() != "templates") {
      throw DataError(sourceName + ": \"" + entry.key() + "\" is not a layout field (root, templates)");
    }
  }
  // Must come before the access below: operator[] on a const JSON object has no defined result for
  // a missing key.
  if (!layout.contains("root")) throw DataError(sourceName + ": the layout has no \"root\"");
  LayoutLoader loader;
  loader.source_ = sourceName;
  loader.root_ = layout["root"];
  // Everything is built once now, so a broken layout stops the game at load, not on first use.
  BuildElement(loader.root_, sourceName, "");
  if (layout.contains("templates")) {
    const json& templates = layout["templates"];
    if (!templates.is_object()) {
      throw DataError(sourceName + ": \"templates\" must be an object of named elements");
    }
    for (const auto& entry : templates.items()) {
      // The result is dropped; the call is made for its checks. A template without a name is
      // reported as "templates/Row/(unnamed)", where Row is the key it is listed under. That key
      // is what Instantiate looks up, and it need not match the element's own "name".
      Build(entry.value(), sourceName, "templates/" + entry.key(), "(unnamed)");
      loader.templates_.emplace(entry.key(), entry.value());
    }
  }
  return loader;
}

// The empty parent path makes messages start at the root's own name, or at "root" if it has none.
std::unique_ptr<Element> LayoutLoader::BuildRoot() const { return Build(root_, source_, "", "root"); }

// The copy is built from the stored JSON, so changes made to earlier copies do not carry over. It
// is renamed before it joins the parent, which then owns it; the returned reference lasts as long
// as that child does. Build compares names only among children listed in the JSON, so rows that
// code will look up by path need distinct names from the caller: with an empty `name`, each copy
// keeps the one written in the template.
Element& LayoutLoader::Instantiate(const std::string& templateName, Element& parent, const std::string& name) const {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) throw DataError(source_ + ": no template \"" + templateName + "\"");
  std::unique_ptr<Element> copy = Build(it->second, source_, "templates/" + templateName, "(unnamed)");
  if (!name.empty()) copy->SetName(name);
  return parent.Adopt(std::move(copy));
}

// Gives callers outside this file access to Build; `parentPath` may be empty, and then the
// element's own name begins the path in messages.
std::unique_ptr<Element> LayoutLoader::BuildElement(const json& node, const std::string& sourceName,
                                                    const std::string& parentPath) {
  return Build(node, sourceName, parentPath, "root");
}

}  // namespace vornak::engine
