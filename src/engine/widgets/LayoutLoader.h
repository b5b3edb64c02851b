// Page layouts are data: a JSON tree of elements with their kind, placement, looks and children.
// Named templates in the same file are copied into containers at run time (list rows, tiles).
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/widgets/Element.h"

namespace vornak::engine {

// The file: {"root": ELEMENT, "templates": {"RowName": ELEMENT, ...}}; "templates" may be left out.
// An ELEMENT is an object with:
//   "name"        required; no "/"; unique among its siblings (code finds elements by path)
//   "kind"        Element (default), Label, Image, Slider, Button, Toggle, Dropdown, InputField,
//                 ScrollArea
//   "anchorMin", "anchorMax", "pivot", "pos" (anchored position), "size" (added to the anchors'
//                 extent), "scale": [x, y]; defaults: anchors and pivot at the centre, pos [0, 0],
//                 size [100, 100], scale [1, 1]
//   "anchors"     instead of anchorMin/anchorMax: "center", "top", "bottom", "left", "right",
//                 "top-left", "top-right", "bottom-left", "bottom-right", "stretch" (the parent's
//                 whole rectangle), or "<edge>-stretch": hugging that edge and stretched along it
//                 ("top-", "middle-", "bottom-" stretch across; "left-", "center-", "right-" down)
//   "active"      false: hidden at start
//   "background"  "#RRGGBB" or "#RRGGBBAA"; "radius": corner radius, 0 or more
//   "children"    a list of ELEMENTs, drawn in order (later ones on top)
//   "focusOrder"  paths of descendants that keys and gamepads focus first, in this order
// and the fields of its kind:
//   Label       "text", "phrase" (filled in by the game's localisation), "fontSize" (> 0), "color",
//               "bold", "align" (left/center/right), "valign" (top/middle/bottom), "wrap", "autoSize"
//   Image       "sprite" (path in the data folder), "tint", "preserveAspect"
//   Slider      "value", "fill", "track" (colours), "adjustable" (the arrow keys change it while it has
//               the focus), "step" (> 0: how much one arrow press changes it)
//   Button      "interactable", "pressedBackground"
//   Toggle      "isOn", "onColor", "offColor"
//   Dropdown    "options" (list of strings), "value" (an option's index), "optionHeight" (> 0)
//   InputField  "text", "placeholder", "contentType" (standard/integer), "characterLimit" (0: none),
//               "fontSize"
//   ScrollArea  "content" (required: the name of the child that scrolls), "horizontal", "vertical",
//               "inertia", "unrestricted", "decelerationRate" (0..1), "scrollSensitivity"
// Any other key, a value of the wrong type or out of range, is an error naming the file, the
// element's path and the key, so a typo stops the game at load instead of going unseen.
class LayoutLoader {
 public:
  // Reads {"root": {...element...}, "templates": {"Name": {...element...}}}; throws DataError naming
  // the file and the element path for anything that is not a valid layout. The root and every
  // template are checked here, in full.
  static LayoutLoader FromFile(const std::string& path);
  static LayoutLoader FromJson(const nlohmann::json& layout, const std::string& sourceName);

  // Builds the whole tree anew.
  std::unique_ptr<Element> BuildRoot() const;
  // Builds a fresh copy of the named template as the last child of `parent` and returns it, named
  // `name` when one is given. An unknown template throws DataError.
  Element& Instantiate(const std::string& templateName, Element& parent, const std::string& name = "") const;
  bool HasTemplate(const std::string& templateName) const { return templates_.count(templateName) != 0; }

  // One element: {"name", "kind", "anchorMin", "anchorMax", "pivot", "pos", "size", "scale",
  // "active", "background", "radius", kind-specific fields, "children": [...]}.
  static std::unique_ptr<Element> BuildElement(const nlohmann::json& node, const std::string& sourceName,
                                               const std::string& parentPath);

 private:
  std::string source_;
  nlohmann::json root_;
  std::map<std::string, nlohmann::json> templates_;
};

}  // namespace vornak::engine
