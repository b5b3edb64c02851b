/*
 * Turns runs of rich text into positioned pieces in three steps: the runs become tokens with
 * measured widths and character indices, the tokens are broken into lines, and each line is merged
 * into pieces and aligned on a common baseline. The breaking step also reports words wider than a
 * line. The fitted build reads that report and repeats the whole layout at smaller sizes until the
 * text fits or the floor is reached. All widths and font heights come from the measurer passed in,
 * and nothing is kept between calls.
 */
#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf.h"

namespace vornak::sdl {

namespace {

// Spaces and words count their code points in `chars`, an icon counts as one and a forced break as
// none. `firstChar` runs on through the whole text, not per line.
struct Token {
  enum Kind { Word, Space, Sprite, Break } kind = Word;
  std::string text;
  TextStyle style;
  int sprite = -1;
  int firstChar = 0;
  int chars = 0;
  int width = 0;
  bool breakAfter = false;  // the line may break right after this word although no space follows
};

// Where a word may break without a space: after a hyphen, a slash or a dash between two parts of
// it ("Nord-Ost", "HP/MP"), and at a zero-width space. A leading minus ("-5") is no break point.
size_t BreakPointLength(std::string_view word, size_t at) {
  if (at == 0) return 0;
  const char c = word[at];
  if (c == '-' || c == '/') return 1;
  // U+2013 en dash, U+2014 em dash, U+200B zero-width space.
  if (word.substr(at, 3) == "\xE2\x80\x93" || word.substr(at, 3) == "\xE2\x80\x94" ||
      word.substr(at, 3) == "\xE2\x80\x8B") {
    return 3;
  }
  return 0;
}

// The parts of a word between its break points, each ending with its break point.
std::vector<std::string_view> WordParts(std::string_view word) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i < word.size();) {
    const size_t length = BreakPointLength(word, i);
    if (length > 0 && i > start && i + length < word.size()) {
      parts.push_back(word.substr(start, i + length - start));
      start = i + length;
      i = start;
      continue;
    }
    i += length > 0 ? length : 1;
  }
  parts.push_back(word.substr(start));
  return parts;
}

// An inline icon is as tall as the font's ascent: the height of capitals with their accents.
int SpriteSide(const FontMetrics& metrics) { return std::max(1, metrics.ascent); }

// A run can add bold or italic but not take away what the base style has. Its size is in layout
// units and is scaled here, while the base size is taken as already scaled.
TextStyle StyleOf(const engine::TextRun& run, const TextLayout::Options& options) {
  TextStyle style = options.base;
  style.bold = style.bold || run.bold;
  style.italic = style.italic || run.italic;
  if (run.color) style.color = *run.color;
  if (run.size) style.pixelSize = std::max(1, static_cast<int>(std::lround(*run.size * options.pixelsPerUnit)));
  return style;
}

std::vector<Token> Tokenise(const std::vector<engine::TextRun>& runs, const TextLayout::Options& options,
                            TextMeasurer& measurer) {
  std::vector<Token> tokens;
  int nextChar = 0;
  for (const auto& run : runs) {
    TextStyle style = StyleOf(run, options);
    // A run that is a line break or an icon yields just that token; its text is not read.
    if (run.lineBreak) {
      tokens.push_back({Token::Break, {}, style, -1, nextChar, 0, 0});
      continue;
    }
    if (run.sprite >= 0) {
      tokens.push_back({Token::Sprite, {}, style, run.sprite, nextChar, 1, SpriteSide(measurer.Metrics(style))});
      ++nextChar;
      continue;
    }
    std::string_view text = run.text;
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '\n') {
        tokens.push_back({Token::Break, {}, style, -1, nextChar, 0, 0});
        ++i;
        continue;
      }
      const bool space = text[i] == ' ' || text[i] == '\t';
      // Takes the longest stretch that is all blanks or all non-blanks, ending at a newline in
      // either case.
      size_t end = i;
      while (end < text.size() && text[end] != '\n' && (text[end] == ' ' || text[end] == '\t') == space) ++end;
      const std::string_view whole = text.substr(i, end - i);
      const std::vector<std::string_view> parts = space ? std::vector<std::string_view>{whole} : WordParts(whole);
      for (size_t p = 0; p < parts.size(); ++p) {
        std::string piece(parts[p]);
        if (space) std::replace(piece.begin(), piece.end(), '\t', ' ');
        const int chars = static_cast<int>(engine::CountCodePoints(piece));
        const int width = measurer.Width(style, piece);
        // Each part but the last may be followed by a line break. The last one is not, so it stays
        // joined to an icon or a differently styled word that follows directly.
        tokens.push_back({space ? Token::Space : Token::Word, std::move(piece), style, -1, nextChar, chars, width,
                          p + 1 < parts.size()});
        nextChar += chars;
      }
      i = end;
    }
  }
  return tokens;
}

// Splits a word that is wider than a whole line into pieces that fit, at least one code point each.
std::vector<Token> SplitWord(const Token& word, int room, int lineWidth, TextMeasurer& measurer) {
  std::vector<Token> parts;
  std::string_view rest = word.text;
  int first = word.firstChar;
  while (!rest.empty()) {
    size_t cut = 0;
    size_t next = 0;
    int count = 0;
    int fitted = 0;
    while (next < rest.size()) {
      size_t after = next + 1;
      while (after < rest.size() && engine::IsUtf8Continuation(rest[after])) ++after;
      const int width = measurer.Width(word.style, rest.substr(0, after));
      // The first code point is taken even when it is wider than the room; without that the rest
      // would never get shorter and the loop would not end.
      if (width > room && count > 0) break;
      cut = after;
      fitted = width;
      ++count;
      next = after;
    }
    parts.push_back({Token::Word, std::string(rest.substr(0, cut)), word.style, -1, first, count, fitted});
    first += count;
    rest.remove_prefix(cut);
    room = lineWidth;
  }
  return parts;
}

struct Line {
  std::vector<Token> tokens;
  int width = 0;
  bool HasContent() const { return !tokens.empty(); }
};

struct Broken {
  std::vector<Line> lines;
  bool cut = false;      // a word was cut inside
  bool tooWide = false;  // a word was wider than a line
};

// Fills lines greedily. There is at least one line, even for no tokens, so an empty text still has
// a height. A wrap width of 0 or less leaves only the forced breaks, and then `tooWide` is never
// set.
Broken BreakLines(const std::vector<Token>& tokens, int wrapWidth, bool cutWords, TextMeasurer& measurer) {
  Broken result;
  std::vector<Line>& lines = result.lines;
  lines.emplace_back();
  // Spaces wait here until a word or icon follows on the same line. Those before a break or at the
  // end of the text are therefore dropped, while those after a forced break indent the next line.
  std::vector<Token> spaces;
  size_t i = 0;
  // Adding a line can move the others in memory, so a pointer to the current line must be fetched
  // again after each call.
  auto newLine = [&] {
    lines.emplace_back();
    spaces.clear();
  };
  while (i < tokens.size()) {
    const Token& token = tokens[i];
    if (token.kind == Token::Break) {
      newLine();
      ++i;
      continue;
    }
    if (token.kind == Token::Space) {
      spaces.push_back(token);
      ++i;
      continue;
    }
    // A group: words and icons with no space (or break point) between them break only together.
    size_t end = i;
    int groupWidth = 0;
    while (end < tokens.size() && (tokens[end].kind == Token::Word || tokens[end].kind == Token::Sprite)) {
      groupWidth += tokens[end].width;
      if (tokens[end++].breakAfter) break;
    }
    int spaceWidth = 0;
    for (const auto& s : spaces) spaceWidth += s.width;
    Line* line = &lines.back();
    // With a wrap width of 100, a line of 60, a space of 10 and a group of 40 make 110, so the
    // group starts the next line. A line without content is not left, since a new one would offer
    // no more room.
    if (wrapWidth > 0 && line->HasContent() && line->width + spaceWidth + groupWidth > wrapWidth) {
      newLine();  // the spaces at the break are dropped
      line = &lines.back();
    }
    for (auto& s : spaces) {
      line->width += s.width;
      line->tokens.push_back(std::move(s));
    }
    spaces.clear();
    for (size_t k = i; k < end; ++k) {
      const Token& part = tokens[k];
      // Reached when the group as a whole is wider than a line: it is then broken between its
      // words after all. Icons do not start a line here.
      if (wrapWidth > 0 && part.kind == Token::Word && line->width + part.width > wrapWidth) {
        if (line->HasContent()) {
          newLine();
          line = &lines.back();
        }
        // Recorded whether or not the word is cut, because the fitted build lays out without
        // cutting and needs to know.
        if (part.width > wrapWidth) result.tooWide = true;
        if (part.width > wrapWidth && cutWords) {
          result.cut = true;
          auto pieces = SplitWord(part, wrapWidth, wrapWidth, measurer);
          for (size_t p = 0; p < pieces.size(); ++p) {
            if (p > 0) {
              newLine();
              line = &lines.back();
            }
            line->width += pieces[p].width;
            line->tokens.push_back(std::move(pieces[p]));
          }
          continue;
        }
      }
      line->width += part.width;
      line->tokens.push_back(part);
    }
    i = end;
  }
  return result;
}

}  // namespace

// Counts the bytes that start a code point and stops before the one after the last wanted, so no
// character is cut in half: 2 code points of "né!" are 3 bytes. A count beyond the end gives the
// whole string.
std::string_view TextLayout::Prefix(std::string_view utf8, int count) {
  if (count <= 0) return utf8.substr(0, 0);
  size_t i = 0;
  int seen = 0;
  while (i < utf8.size()) {
    if (!engine::IsUtf8Continuation(utf8[i])) {
      if (seen == count) break;
      ++seen;
    }
    ++i;
  }
  return utf8.substr(0, i);
}

TextBlock TextLayout::Build(const std::vector<engine::TextRun>& runs, const Options& options, TextMeasurer& measurer) {
  const Broken broken = BreakLines(Tokenise(runs, options, measurer), options.wrapWidth, options.cutWords, measurer);
  const std::vector<Line>& lines = broken.lines;
  const FontMetrics baseMetrics = measurer.Metrics(options.base);

  TextBlock block;
  block.brokeWord = broken.cut;
  block.wordTooWide = broken.tooWide;
  int y = 0;
  for (const Line& line : lines) {
    // Same-styled neighbours become one piece, measured whole so kerning across words is kept.
    std::vector<TextPiece> pieces;
    for (const Token& token : line.tokens) {
      // Tokens of one line have consecutive character indices, since spaces are dropped only at
      // line breaks. The merged piece therefore needs just the sum of the counts.
      if (token.kind != Token::Sprite && !pieces.empty() && pieces.back().sprite < 0 &&
          pieces.back().style == token.style) {
        pieces.back().text += token.text;
        pieces.back().charCount += token.chars;
        continue;
      }
      TextPiece piece;
      piece.text = token.text;
      piece.style = token.style;
      piece.sprite = token.kind == Token::Sprite ? token.sprite : -1;
      piece.firstChar = token.firstChar;
      piece.charCount = token.chars;
      pieces.push_back(std::move(piece));
    }

    // A line without pieces, such as one between two forced breaks, takes its height from the base
    // font.
    int ascent = pieces.empty() ? baseMetrics.ascent : 0;
    int descent = pieces.empty() ? baseMetrics.descent : 0;
    int lineSkip = pieces.empty() ? baseMetrics.lineSkip : 0;
    int x = 0;
    for (TextPiece& piece : pieces) {
      const FontMetrics metrics = measurer.Metrics(piece.style);
      ascent = std::max(ascent, metrics.ascent);
      descent = std::max(descent, metrics.descent);
      lineSkip = std::max(lineSkip, metrics.lineSkip);
      piece.width = piece.sprite >= 0 ? SpriteSide(metrics) : measurer.Width(piece.style, piece.text);
      piece.height = piece.sprite >= 0 ? piece.width : metrics.ascent + metrics.descent;
      piece.x = x;
      x += piece.width;
    }
    // The tallest ascent sets the baseline for the whole line, so pieces of different sizes stand
    // on it together.
    const int baseline = y + ascent;
    int offset = 0;
    // A line of 150 in a width of 200 moves right by 25. A line wider than the width gets a
    // negative offset and sticks out on both sides when centred, on the left when right-aligned.
    if (options.align == engine::TextAlign::Center) offset = (options.alignWidth - x) / 2;
    if (options.align == engine::TextAlign::Right) offset = options.alignWidth - x;
    for (TextPiece& piece : pieces) {
      const FontMetrics metrics = measurer.Metrics(piece.style);
      piece.x += offset;
      // Icons sit on the baseline, reaching down a little as round letters do.
      piece.top = piece.sprite >= 0 ? baseline - piece.height + metrics.descent / 3 : baseline - metrics.ascent;
      block.pieces.push_back(std::move(piece));
    }
    block.width = std::max(block.width, x);
    y += std::max(lineSkip, ascent + descent);
  }
  block.height = y;
  return block;
}

// Tries the full size, then the floor, and searches between them only when the floor fits and the
// full size does not. The caller's `cutWords` is replaced in each attempt. The base size must be
// at least 1, as it is the upper limit of the clamp and a divisor.
TextBlock TextLayout::BuildFitted(const std::vector<engine::TextRun>& runs, const Options& options, const Fit& fit,
                                  TextMeasurer& measurer) {
  const int full = options.base.pixelSize;
  const int floor = std::clamp(fit.floorSize, 1, full);
  auto build = [&](int size, bool cut) {
    Options sized = options;
    sized.base.pixelSize = size;
    // Sizes set inside the text shrink in the same proportion: at 15 instead of 20, a run of size
    // 40 becomes 30.
    sized.pixelsPerUnit = options.pixelsPerUnit * static_cast<float>(size) / static_cast<float>(full);
    sized.cutWords = cut;
    return Build(runs, sized, measurer);
  };
  // A word that sticks out of a line, or (without wrapping) a line that does.
  auto fits = [&](const TextBlock& block) {
    if (block.wordTooWide) return false;
    if (options.wrapWidth <= 0 && block.width > fit.maxWidth) return false;
    return !fit.fitHeight || block.height <= fit.maxHeight;
  };

  TextBlock best = build(full, false);
  if (fits(best)) return best;
  if (floor == full) return build(full, true);
  TextBlock smallest = build(floor, false);
  // Not even the floor fits, so words are cut there; the block may still be higher than the box.
  if (!fits(smallest)) return build(floor, true);
  // Fitting is monotonic enough in the size for a binary search over whole units.
  int low = floor;
  int high = full - 1;
  // From here `best` is the layout at size `low`, which is known to fit, and sizes above `high`
  // are taken as not fitting.
  best = std::move(smallest);
  while (low < high) {
    // Rounds up so that the range shrinks each time: with low 12 and high 13, mid is 13, while
    // rounding down would give 12 and, if that fits, repeat forever.
    const int mid = (low + high + 1) / 2;
    TextBlock candidate = build(mid, false);
    if (fits(candidate)) {
      low = mid;
      best = std::move(candidate);
    } else {
      high = mid - 1;
    }
  }
  return best;
}

}  // namespace vornak::sdl
