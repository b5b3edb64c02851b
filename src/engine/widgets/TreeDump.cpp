/*
 * Turns a widget tree into text by recursion: DumpTree writes one element's line, adds the state
 * of the first widget type that matches, then appends its children one level deeper. Texts pass
 * through Quoted, which asks Escape for a short form first.
 */
#include "engine/widgets/TreeDump.h"

#include <fmt/format.h>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace vornak::engine {

namespace {

const char* Escape(char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    default:
      // Null means no short form; Quoted then picks between a hex escape and the plain character.
      return nullptr;
  }
}

// One line per element: a text with a line break must not break the line.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // The cast below matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and
    // count as a control character. As unsigned it is copied unchanged, while 0x07 becomes \x07.
    if (const char* escape = Escape(c)) {
      out += escape;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string DumpTree(const Element& element, int depth) {
  // A negative depth counts as 0; converted to size_t it would ask for a huge string.
  std::string line(static_cast<size_t>(depth > 0 ? depth : 0) * 2, ' ');
  line += fmt::format("{} [{}] {}", element.Name(), element.Kind(), element.ActiveSelf() ? "shown" : "hidden");
  if (auto* button = dynamic_cast<const Button*>(&element); button && !button->Interactable()) {
    line += " interactable=0";
  } else if (auto* label = dynamic_cast<const Label*>(&element)) {
    line += " text=" + Quoted(label->Text());
  } else if (auto* slider = dynamic_cast<const Slider*>(&element)) {
    line += fmt::format(" value={}", slider->Value());
  } else if (auto* toggle = dynamic_cast<const Toggle*>(&element)) {
    line += toggle->IsOn() ? " value=1" : " value=0";
  } else if (auto* dropdown = dynamic_cast<const Dropdown*>(&element)) {
    line += fmt::format(" value={}", dropdown->Value());
  } else if (auto* field = dynamic_cast<const InputField*>(&element)) {
    line += " value=" + Quoted(field->DisplayText());
  }
  line += '\n';
  for (const auto& child : element.Children()) line += DumpTree(*child, depth + 1);
  return line;
}

}  // namespace vornak::engine
