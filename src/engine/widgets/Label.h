// A rich-text label: the text with its tags (<b>, <color=#RRGGBB>, <sprite index=N>, line breaks)
// as the page shows it, wrapped inside its rectangle.
#pragma once

#include <string>

#include "engine/widgets/Element.h"

namespace vornak::engine {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Label : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "Label"; }

  const std::string& Text() const { return text_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    ++revision_;
  }

  // The phrase the layout shows here, if any: the game fills the text from it in the current language.
  std::string phrase;
  // How many visible characters are drawn (tags do not count); -1 draws all. Typewriters use it.
  int visibleCharacters = -1;
  float fontSize = 48.0f;
  Color color{235, 225, 205, 255};
  bool bold = false;
  TextAlign align = TextAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;
  // Shrinks the font (down to half) when the text would not fit the rectangle.
  bool autoSize = false;

  // Bumped on every SetText, so a renderer knows when to lay the text out again.
  uint64_t Revision() const { return revision_; }

 private:
  std::string text_;
  uint64_t revision_ = 0;
};

}  // namespace vornak::engine
