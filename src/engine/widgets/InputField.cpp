#include "engine/widgets/InputField.h"

namespace vornak::engine {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(const std::string& text) {
  size_t count = 0;
  for (char c : text) {
    if (!IsContinuation(c)) ++count;
  }
  return count;
}

}  // namespace

void InputField::Type(const std::string& typed) {
  std::string next = text_;
  size_t count = CodePoints(next);
  size_t i = 0;
  while (i < typed.size()) {
    // One code point at a time, so the limit never splits a character.
    size_t end = i + 1;
    while (end < typed.size() && IsContinuation(typed[end])) ++end;
    if (characterLimit != 0 && count >= characterLimit) break;
    const std::string_view piece(typed.data() + i, end - i);
    bool accepted = true;
    if (contentType == ContentType::IntegerNumber) {
      const char c = piece[0];
      accepted = piece.size() == 1 && ((c >= '0' && c <= '9') || (c == '-' && next.empty()));
    }
    if (accepted) {
      next.append(piece);
      ++count;
    }
    i = end;
  }
  if (next != text_) SetText(std::move(next));
}

void InputField::Backspace() {
  if (text_.empty()) return;
  size_t cut = text_.size() - 1;
  while (cut > 0 && IsContinuation(text_[cut])) --cut;
  SetText(text_.substr(0, cut));
}

}  // namespace vornak::engine
