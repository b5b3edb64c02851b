/*
 * Flattens a tree of widgets into a list of 64-bit words, so that two frames can be compared
 * without drawing them. Capture starts afresh and Walk goes through the active elements depth
 * first, noting for each a segment (its first word and rectangle) and then the words for its
 * looks. ChangedArea compares two captures segment by segment and joins the rectangles of those
 * that differ. This works only while both captures place their segments at the same positions, so
 * most values take a fixed number of words.
 */
#include "platform/sdl/DisplayList.h"

#include <algorithm>
#include <bit>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace vornak::sdl {

namespace {

// Closes each element's children so that nesting shows in the words: A holding B and C gives A B
// end C end end, while A holding B, which holds C, gives A B C end end end.
constexpr uint64_t kEndOfChildren = 0xFFFF'FFFF'FFFF'FFFFull;

}  // namespace

// Compares bits, not values: 0.0 and -0.0 count as different, which costs at most a needless
// redraw.
void DisplayList::AddFloat(float value) { AddWord(std::bit_cast<uint32_t>(value)); }

void DisplayList::AddColor(engine::Color color) {
  AddWord(static_cast<uint64_t>(color.r) << 24 | static_cast<uint64_t>(color.g) << 16 |
          static_cast<uint64_t>(color.b) << 8 | color.a);
}

void DisplayList::AddText(std::string_view text) {
  // FNV-1a: texts change one at a time, so a 64-bit hash cannot hide a real change in practice.
  uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    // Without the cast, a UTF-8 byte above 127 would be sign-extended where char is signed and
    // flip the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // Two words whatever the length, so a changed text does not shift the segments after it.
  AddWord(hash);
  AddWord(text.size());
}

void DisplayList::Capture(const engine::Element& root, const engine::Rect& canvas) {
  words_.clear();
  segments_.clear();
  Walk(root, canvas);
}

std::optional<engine::Rect> DisplayList::ChangedArea(const DisplayList& before, const DisplayList& after) {
  if (before.segments_.size() != after.segments_.size() || before.words_.size() != after.words_.size()) {
    return std::nullopt;
  }
  float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
  bool any = false;
  auto add = [&](const engine::Rect& r) {
    if (!any) {
      left = r.x, bottom = r.y, right = r.x + r.width, top = r.y + r.height;
      any = true;
      return;
    }
    left = std::min(left, r.x);
    bottom = std::min(bottom, r.y);
    right = std::max(right, r.x + r.width);
    top = std::max(top, r.y + r.height);
  };
  const size_t count = after.segments_.size();
  for (size_t i = 0; i < count; ++i) {
    const Segment& was = before.segments_[i];
    const Segment& now = after.segments_[i];
    if (was.element != now.element || was.begin != now.begin) return std::nullopt;
    // An element's words run up to the next segment, so a changed child does not mark its parent.
    // The end taken from `after` also serves `before`: both have the same number of words, and if
    // the next segment starts elsewhere, the next round returns nullopt.
    const size_t end = i + 1 < count ? after.segments_[i + 1].begin : after.words_.size();
    if (!std::equal(before.words_.begin() + static_cast<std::ptrdiff_t>(was.begin),
                    before.words_.begin() + static_cast<std::ptrdiff_t>(end),
                    after.words_.begin() + static_cast<std::ptrdiff_t>(now.begin))) {
      if (was.spills || now.spills) return std::nullopt;
      // Both places are needed, the old one to be erased and the new one to be drawn. An element
      // of width 20 moved from x = 10 to x = 50 gives an area from 10 to 70.
      add(was.rect);
      add(now.rect);
    }
  }
  if (!any) return engine::Rect{0.0f, 0.0f, 0.0f, 0.0f};
  return engine::Rect{left, bottom, right - left, top - bottom};
}

void DisplayList::Walk(const engine::Element& element, const engine::Rect& canvas) {
  if (!element.ActiveSelf()) return;
  const engine::Rect rect = element.CanvasRect(canvas);
  const auto* list = dynamic_cast<const engine::Dropdown*>(&element);
  segments_.push_back({&element, words_.size(), rect, list && list->Expanded()});
  AddWord(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&element)));
  AddFloat(rect.x);
  AddFloat(rect.y);
  AddFloat(rect.width);
  AddFloat(rect.height);
  // The flag comes first, so having no background differs from having one of any colour.
  AddWord(element.background.has_value());
  if (element.background) AddColor(*element.background);
  AddFloat(element.cornerRadius);
  AddWord(element.focusFrame);

  if (const auto* label = dynamic_cast<const engine::Label*>(&element)) {
    // The text itself, not its revision: the bars set the same texts again several times a second.
    AddText(label->Text());
    AddWord(static_cast<uint64_t>(static_cast<int64_t>(label->visibleCharacters)));
    AddFloat(label->fontSize);
    AddColor(label->color);
    // The flags take bits 0 to 2 and the alignments start at bits 8 and 16, so bold with autoSize
    // and an align value of 2 gives 0x205.
    AddWord(static_cast<uint64_t>(label->bold) | static_cast<uint64_t>(label->wrap) << 1 |
            static_cast<uint64_t>(label->autoSize) << 2 | static_cast<uint64_t>(label->align) << 8 |
            static_cast<uint64_t>(label->verticalAlign) << 16);
  } else if (const auto* image = dynamic_cast<const engine::Image*>(&element)) {
    AddText(image->Sprite());
    AddColor(image->tint);
    AddWord(image->preserveAspect);
  } else if (const auto* slider = dynamic_cast<const engine::Slider*>(&element)) {
    AddFloat(slider->DrawnValue());
    AddColor(slider->fillColor);
    AddColor(slider->trackColor);
  } else if (const auto* button = dynamic_cast<const engine::Button*>(&element)) {
    AddWord(static_cast<uint64_t>(button->pressed) | static_cast<uint64_t>(button->Interactable()) << 1);
    AddWord(button->pressedBackground.has_value());
    if (button->pressedBackground) AddColor(*button->pressedBackground);
  } else if (const auto* toggle = dynamic_cast<const engine::Toggle*>(&element)) {
    AddWord(toggle->IsOn());
    AddColor(toggle->onColor);
    AddColor(toggle->offColor);
  } else if (const auto* dropdown = dynamic_cast<const engine::Dropdown*>(&element)) {
    AddWord(static_cast<uint64_t>(static_cast<int64_t>(dropdown->Value())));
    AddText(dropdown->CaptionText());
    AddWord(dropdown->Expanded());
    AddWord(static_cast<uint64_t>(static_cast<int64_t>(dropdown->Highlighted())));
    AddFloat(dropdown->optionHeight);
    // Options count only while the list is open, so changing those of a closed list causes no
    // redraw.
    if (dropdown->Expanded()) {
      for (const auto& option : dropdown->Options()) AddText(option);
    }
  } else if (const auto* field = dynamic_cast<const engine::InputField*>(&element)) {
    AddText(field->DisplayText());
    AddText(field->placeholder);
    AddWord(field->focused);
    AddFloat(field->fontSize);
  }

  for (const auto& child : element.Children()) Walk(*child, canvas);
  AddWord(kEndOfChildren);
}

}  // namespace vornak::sdl
