// A rich-text label: the text with its tags (<b>, <color>, <sprite index=N>) as the page shows it.
#pragma once

#include <string>

#include "engine/widgets/Element.h"

namespace vornak::engine {

class Label : public Element {
 public:
  using Element::Element;
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace vornak::engine
