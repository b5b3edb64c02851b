// A chooser: a caption showing the chosen option; a tap opens the list, a tap on an option picks it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/Element.h"

namespace vornak::engine {

class Label;

class Dropdown : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "Dropdown"; }
  bool Interactive() const override { return true; }

  const std::vector<std::string>& Options() const { return options_; }
  void SetOptions(std::vector<std::string> options);
  int Value() const { return value_; }
  // Picks an option (clamped into range), updates the caption and notifies when it changed.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  // The caption's text: the chosen option's label unless code has written another.
  const std::string& CaptionText() const { return caption_; }
  void SetCaptionText(std::string text) { caption_ = std::move(text); }

  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded) {
    expanded_ = expanded;
    highlighted_ = -1;
  }
  // A tap on the caption opens or closes the list; a tap on option i picks it and closes the list.
  void Click() { SetExpanded(!expanded_); }
  void PickOption(int index);
  // The option the arrow keys have moved to in the open list (-1: none; taps never set one).
  int Highlighted() const { return highlighted_; }
  void MoveHighlight(int steps);
  // Where option `index` of the open list is drawn and tapped: a row as wide as the caption and
  // `optionHeight` high (scaled with the dropdown), the first right under the caption.
  Rect OptionRect(const Rect& canvas, int index) const;

  std::vector<std::function<void(int)>> onValueChanged;
  float optionHeight = 130.0f;

 private:
  std::vector<std::string> options_;
  int value_ = 0;
  std::string caption_;
  bool expanded_ = false;
  int highlighted_ = -1;
};

}  // namespace vornak::engine
