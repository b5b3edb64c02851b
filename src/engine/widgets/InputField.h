// A text input field: typing changes the text and notifies; code can set it without notifying.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::engine {

class InputField : public Element {
 public:
  using Element::Element;
  const std::string& Text() const { return text_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    auto handlers = onValueChanged;
    for (auto& handler : handlers) handler(text_);
  }
  void SetTextWithoutNotify(std::string text) { text_ = std::move(text); }

  std::vector<std::function<void(const std::string&)>> onValueChanged;

 private:
  std::string text_;
};

}  // namespace vornak::engine
