/*
 * Turns tagged label text into a flat list of styled runs, then derives the other views from that
 * list. A parser walks the text once, keeping the open styles as state and stamping them on each
 * run it emits. The plain text, the visible length and the partly revealed runs all start from the
 * same parse, so they agree on which tags count as text. Lengths are in code points, while the
 * text itself is cut and joined in bytes.
 */
#include "engine/RichText.h"

#include <charconv>
#include <cmath>

#include "engine/Utf.h"

namespace vornak::engine {

namespace {

int CodePoints(std::string_view text) { return static_cast<int>(CountCodePoints(text)); }

// The whole text has to be a number: "12" gives 12, while "", "12a" and "-1" give nothing.
// Negatives are refused because a negative sprite in a run means it has none.
std::optional<int> ParseIndex(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<float> ParseSize(std::string_view text) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars also accepts "inf" and "nan", so the finite check is needed besides the sign check.
  if (!std::isfinite(value) || value <= 0.0f) return std::nullopt;
  return value;
}

// Walks the text keeping the open tags; a tag that is not understood, or a closing tag with
// nothing open, falls back to plain text so the player sees what the author wrote.
class Parser {
 public:
  std::vector<TextRun> Parse(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\n') {
        Break();
        ++i;
        continue;
      }
      if (c == '<') {
        // Stops at either bracket, so in "1 < 2 <b>x</b>" the first "<" meets another "<" and
        // stays text, while the <b> after it still works.
        const size_t close = text.find_first_of("<>", i + 1);
        if (close != std::string_view::npos && text[close] == '>' && Tag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // One byte at a time is enough for UTF-8: the style cannot change inside a character, so
      // Append joins its bytes in one run.
      Append(text.substr(i, 1));
      ++i;
    }
    // Moves the result out and leaves the open styles as they are, so a parser serves one call
    // only.
    return std::move(runs_);
  }

 private:
  // A false return must leave the state untouched, because Parse then keeps the "<" as text and
  // reads on from the next character.
  bool Tag(std::string_view tag) {
    if (tag == "b" || tag == "i") {
      // Depths rather than flags: in "<b><b>x</b>y</b>" the y is still bold.
      ++(tag == "b" ? bold_ : italic_);
      return true;
    }
    if (tag == "/b") return Close(bold_);
    if (tag == "/i") return Close(italic_);
    if (tag == "br") {
      Break();
      return true;
    }
    if (tag == "/color") return Pop(colors_);
    if (tag == "/size") return Pop(sizes_);
    if (tag.starts_with("color=")) {
      const auto color = Color::Parse(tag.substr(6));
      if (!color) return false;
      colors_.push_back(*color);
      return true;
    }
    if (tag.starts_with("size=")) {
      const auto size = ParseSize(tag.substr(5));
      if (!size) return false;
      sizes_.push_back(*size);
      return true;
    }
    std::optional<int> sprite;
    if (tag.starts_with("sprite index=")) sprite = ParseIndex(tag.substr(13));
    if (tag.starts_with("sprite=")) sprite = ParseIndex(tag.substr(7));
    if (!sprite) return false;
    TextRun run = Styled();
    run.sprite = *sprite;
    runs_.push_back(std::move(run));
    return true;
  }

  static bool Close(int& depth) {
    if (depth == 0) return false;
    --depth;
    return true;
  }
  template <typename T>
  static bool Pop(std::vector<T>& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }

  TextRun Styled() const {
    TextRun run;
    run.bold = bold_ > 0;
    run.italic = italic_ > 0;
    // The innermost open tag wins, and closing it brings back the one around it.
    if (!colors_.empty()) run.color = colors_.back();
    if (!sizes_.empty()) run.size = sizes_.back();
    return run;
  }

  void Break() {
    TextRun run = Styled();
    run.lineBreak = true;
    runs_.push_back(std::move(run));
  }

  // Joins text to the last run when the style is the same, so a renderer gets whole words.
  void Append(std::string_view piece) {
    TextRun style = Styled();
    if (!runs_.empty()) {
      TextRun& last = runs_.back();
      const bool isText = last.sprite < 0 && !last.lineBreak;
      if (isText && last.bold == style.bold && last.italic == style.italic && last.color == style.color &&
          last.size == style.size) {
        last.text.append(piece);
        return;
      }
    }
    style.text = std::string(piece);
    runs_.push_back(std::move(style));
  }

  std::vector<TextRun> runs_;
  int bold_ = 0;
  int italic_ = 0;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) { return Parser().Parse(text); }

std::string PlainText(std::string_view text) {
  std::string plain;
  for (const TextRun& run : ParseRichText(text)) {
    if (run.sprite >= 0) {
      plain += "\xEF\xBF\xBC";  // U+FFFC, the object replacement character
    } else if (run.lineBreak) {
      plain += '\n';
    } else {
      plain += run.text;
    }
  }
  return plain;
}

int VisibleLength(std::string_view text) {
  int count = 0;
  // A line break has empty text, so it adds 0.
  for (const TextRun& run : ParseRichText(text)) count += run.sprite >= 0 ? 1 : CodePoints(run.text);
  return count;
}

std::vector<TextRun> VisibleRuns(std::string_view text, int visibleCharacters) {
  std::vector<TextRun> runs = ParseRichText(text);
  if (visibleCharacters < 0) return runs;
  int left = visibleCharacters;
  std::vector<TextRun> shown;
  for (TextRun& run : runs) {
    if (run.lineBreak) {
      // A break costs nothing, but one after the last shown character would only add a blank line.
      if (left == 0) break;
      shown.push_back(std::move(run));
      continue;
    }
    if (left == 0) break;
    if (run.sprite >= 0) {
      --left;
      shown.push_back(std::move(run));
      continue;
    }
    const int length = CodePoints(run.text);
    if (length > left) {
      size_t cut = 0;
      for (int kept = 0; cut < run.text.size(); ++cut) {
        // Only the first byte of a character raises kept. With left at 2, "aéb" (4 bytes) stops at
        // the "b", so cut is 3 and the "é" stays whole.
        if (!IsUtf8Continuation(run.text[cut]) && kept++ == left) break;
      }
      run.text.resize(cut);
      left = 0;
    } else {
      left -= length;
    }
    shown.push_back(std::move(run));
  }
  return shown;
}

}  // namespace vornak::engine
