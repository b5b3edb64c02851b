// A text input field: typing changes the text and notifies; code can set it without notifying.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::engine {

// A password is kept as typed and shown only as dots.
enum class ContentType { Standard, IntegerNumber, Password };

class InputField : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "InputField"; }
  bool Interactive() const override { return true; }

  const std::string& Text() const { return text_; }
  // What the screen, the tree dump and the console show: a password as one dot per character.
  std::string DisplayText() const;
  void SetText(std::string text) {
    text_ = std::move(text);
    auto handlers = onValueChanged;
    for (auto& handler : handlers) handler(text_);
  }
  void SetTextWithoutNotify(std::string text) { text_ = std::move(text); }
  // What a keyboard does: appends typed text (filtered by the content type) or removes the last
  // character (UTF-8 aware), each notifying as SetText does.
  void Type(const std::string& typed);
  void Backspace();

  std::vector<std::function<void(const std::string&)>> onValueChanged;
  std::string placeholder;
  ContentType contentType = ContentType::Standard;
  size_t characterLimit = 0;  // 0: no limit
  bool focused = false;
  float fontSize = 48.0f;

 private:
  std::string text_;
};

}  // namespace vornak::engine
