/*
 * Edits the text by whole UTF-8 characters and stores the result through SetText, so one call
 * notifies the handlers at most once.
 */
#include "engine/widgets/InputField.h"

#include "engine/Utf.h"

namespace vornak::engine {

void InputField::Type(const std::string& typed) {
  std::string next = text_;
  size_t count = CountCodePoints(next);
  size_t i = 0;
  while (i < typed.size()) {
    // One code point at a time, so the limit never splits a character.
    size_t end = i + 1;
    while (end < typed.size() && IsUtf8Continuation(typed[end])) ++end;
    // The limit counts code points, and refused characters do not use it up.
    if (characterLimit != 0 && count >= characterLimit) break;
    const std::string_view piece(typed.data() + i, end - i);
    bool accepted = true;
    // A minus is taken only while the text is empty: typing "1-2" into an empty field leaves "12".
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

std::string InputField::DisplayText() const {
  if (contentType != ContentType::Password) return text_;
  std::string dots;
  for (size_t i = CountCodePoints(text_); i > 0; --i) dots += "\u2022";
  return dots;
}

void InputField::Backspace() {
  if (text_.empty()) return;
  // Walks back over continuation bytes to the byte that starts the last character.
  size_t cut = text_.size() - 1;
  while (cut > 0 && IsUtf8Continuation(text_[cut])) --cut;
  SetText(text_.substr(0, cut));
}

}  // namespace vornak::engine
