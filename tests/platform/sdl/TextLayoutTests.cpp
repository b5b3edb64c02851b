// Line breaking, alignment and the typewriter's character ranges, with a font of fixed widths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/TextLayout.h"

namespace vornak::sdl {
namespace {

// Every code point is as wide as the size; ascent 0.8 and descent 0.2 of it, lines 1.2 apart.
class FixedMeasurer final : public TextMeasurer {
 public:
  int Width(const TextStyle& style, std::string_view utf8) override {
    int points = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so only the first byte of
    // each code point counts. "ąę" is four bytes but two points, and 20 wide at size 10.
    for (char c : utf8) {
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++points;
    }
    return points * style.pixelSize;
  }
  FontMetrics Metrics(const TextStyle& style) override {
    // The divisions are whole-number ones: size 10 gives 8, 2 and 12, while size 7 gives 5, 1 and
    // 8. Expected heights at small sizes depend on this rounding.
    return {style.pixelSize * 8 / 10, style.pixelSize * 2 / 10, style.pixelSize * 12 / 10};
  }
};

TextLayout::Options Options(int wrap, engine::TextAlign align = engine::TextAlign::Left, int alignWidth = 0) {
  TextLayout::Options options;
  // At size 10 every character is 10 wide, so the positions expected below can be worked out by
  // counting characters.
  options.base.pixelSize = 10;
  options.wrapWidth = wrap;
  options.align = align;
  options.alignWidth = alignWidth;
  return options;
}

// The block as "text@x,top" per piece ("#N" for icon N), lines separated by " | ".
std::string Describe(const TextBlock& block) {
  std::string out;
  int lastTop = block.pieces.empty() ? 0 : block.pieces.front().top;
  for (const auto& piece : block.pieces) {
    // A changed top marks a new line, but not for an icon, whose top can differ from that of the
    // text beside it. An icon that opens a line is therefore joined with a space only.
    if (!out.empty()) out += piece.top != lastTop && piece.sprite < 0 ? " | " : " ";
    lastTop = piece.top;
    out += (piece.sprite >= 0 ? "#" + std::to_string(piece.sprite) : piece.text) + "@" + std::to_string(piece.x);
  }
  return out;
}

struct Case {
  const char* name;
  const char* text;
  TextLayout::Options options;
  const char* expected;
};

TEST(TextLayout, BreaksAndAlignsLines) {
  // The widths are picked to fall between two outcomes. At 75, "aaa bbb" (70) fits and a further "
  // ccc" (110) does not. Centring "aa" in 100 gives (100 - 20) / 2 = 40, and right alignment gives
  // 80. An icon at size 10 is 8 wide, which puts the following "b" at 18. "bb" and "cc" differ in
  // style but form one word, so they move to the next line together.
  const Case cases[] = {
      {"fits on one line", "aaa bbb", Options(100), "aaa bbb@0"},
      {"wraps at the last space that fits; the space is dropped", "aaa bbb ccc", Options(75), "aaa bbb@0 | ccc@0"},
      {"no wrapping without a width", "aaa bbb ccc", Options(0), "aaa bbb ccc@0"},
      {"forced breaks, also without a width", "aa\nbb<br>cc", Options(0), "aa@0 | bb@0 | cc@0"},
      {"an empty line between two breaks", "aa\n\nbb", Options(0), "aa@0 | bb@0"},
      {"a word longer than a line is cut", "abcdefghij", Options(40), "abcd@0 | efgh@0 | ij@0"},
      {"a word longer than the rest of a line starts the next one", "ab cdefghij", Options(40),
       "ab@0 | cdef@0 | ghij@0"},
      {"styles split pieces, not words", "<b>HP</b>: 5", Options(100), "HP@0 : 5@20"},
      {"a styled word moves to the next line whole", "aaaa <b>bb</b>cc", Options(70), "aaaa@0 | bb@0 cc@20"},
      {"centred", "aa", Options(0, engine::TextAlign::Center, 100), "aa@40"},
      {"right aligned", "aa", Options(0, engine::TextAlign::Right, 100), "aa@80"},
      {"every line centred on its own", "aaaa bb", Options(45, engine::TextAlign::Center, 60), "aaaa@10 | bb@20"},
      {"an icon is as wide as the ascent", "a<sprite index=0>b", Options(100), "a@0 #0@10 b@18"},
      {"leading spaces of the text are kept", "  aa", Options(100), "  aa@0"},
  };
  FixedMeasurer measurer;
  for (const auto& c : cases) {
    const TextBlock block = TextLayout::Build(engine::ParseRichText(c.text), c.options, measurer);
    EXPECT_EQ(Describe(block), c.expected) << c.name;
  }
}

TEST(TextLayout, LinesStackByTheirLineSkip) {
  FixedMeasurer measurer;
  const TextBlock block = TextLayout::Build(engine::ParseRichText("aa\nbb\ncc"), Options(0), measurer);
  ASSERT_EQ(block.pieces.size(), 3u);
  EXPECT_EQ(block.pieces[0].top, 0);
  EXPECT_EQ(block.pieces[1].top, 12);
  EXPECT_EQ(block.pieces[2].top, 24);
  // Three lines of 12 make 36, so the last line counts with its full skip; the width is that of
  // the widest line.
  EXPECT_EQ(block.height, 36);
  EXPECT_EQ(block.width, 20);
}

TEST(TextLayout, ABiggerRunRaisesItsLine) {
  FixedMeasurer measurer;
  const TextBlock block = TextLayout::Build(engine::ParseRichText("a<size=20>B</size>"), Options(0), measurer);
  ASSERT_EQ(block.pieces.size(), 2u);
  // Both sit on one baseline, at the bigger run's ascent (16): the small one starts lower.
  EXPECT_EQ(block.pieces[0].top, 16 - 8);
  EXPECT_EQ(block.pieces[1].top, 0);
  EXPECT_EQ(block.pieces[1].style.pixelSize, 20);
}

TEST(TextLayout, PiecesKnowWhichVisibleCharactersTheyHold) {
  FixedMeasurer measurer;
  // Characters: a b ␠ (icon) ␠ c d, then a wrap drops the space before "efg".
  const TextBlock block = TextLayout::Build(engine::ParseRichText("ab <sprite index=3> cd efg"), Options(70), measurer);
  struct Expected {
    std::string text;
    int sprite;
    int first;
    int count;
  };
  // The icon counts as one character, number 3, and its text is empty. The space dropped at the
  // wrap keeps its number 7, so "efg" starts at 8. The first line measures 30 + 8 + 30 = 68 and
  // just fits into 70.
  const std::vector<Expected> expected = {{"ab ", -1, 0, 3}, {"", 3, 3, 1}, {" cd", -1, 4, 3}, {"efg", -1, 8, 3}};
  ASSERT_EQ(block.pieces.size(), expected.size()) << Describe(block);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(block.pieces[i].text, expected[i].text) << i;
    EXPECT_EQ(block.pieces[i].sprite, expected[i].sprite) << i;
    EXPECT_EQ(block.pieces[i].firstChar, expected[i].first) << i;
    EXPECT_EQ(block.pieces[i].charCount, expected[i].count) << i;
  }
  // The same count as the typewriter's.
  const TextPiece& last = block.pieces.back();
  // The last piece ends at 8 + 3 = 11, the full visible length. If dropped spaces were not
  // counted, a typewriter running to that length would be out of step with the pieces.
  EXPECT_EQ(last.firstChar + last.charCount, engine::VisibleLength("ab <sprite index=3> cd efg"));
}

// The fitted layout as "size: lines", with the word-cut flag.
std::string DescribeFitted(const char* text, int wrap, TextLayout::Fit fit) {
  FixedMeasurer measurer;
  TextLayout::Options options = Options(wrap);
  const TextBlock block = TextLayout::BuildFitted(engine::ParseRichText(text), options, fit, measurer);
  // The size reported is the one the fitting settled on, read from the first piece; a block
  // without pieces gives 0.
  const int size = block.pieces.empty() ? 0 : block.pieces.front().style.pixelSize;
  return std::to_string(size) + ": " + Describe(block) + (block.brokeWord ? " (cut)" : "");
}

TEST(TextLayout, ShrinksBeforeCuttingAWordAndCutsOnlyAtTheFloor) {
  struct FitCase {
    const char* name;
    const char* text;
    int wrap;
    TextLayout::Fit fit;
    const char* expected;
  };
  // The fit holds the width, the height, the smallest size allowed and whether height counts.
  // Eight letters in 70 are 80 wide at size 10, 72 at 9 and 64 at 8, so 8 is chosen. Twelve
  // letters still need 84 at the floor of 7 and are cut after ten. With fitHeight, three lines
  // take 27 at size 8 but 24 at size 7, which fills the box exactly.
  const FitCase cases[] = {
      {"words that fit keep their size and wrap at spaces",
       "aaa bbb ccc",
       75,
       {75, 100, 7, false},
       "10: aaa bbb@0 | ccc@0"},
      {"a word too wide shrinks the whole text until it fits",
       "aaaaaaaa bb",
       70,
       {70, 100, 7, false},
       "8: aaaaaaaa@0 | bb@0"},
      {"at the floor a word still too wide is cut",
       "aaaaaaaaaaaa",
       70,
       {70, 100, 7, false},
       "7: aaaaaaaaaa@0 | aa@0 (cut)"},
      {"a hyphen is a break point", "Nord-Ost", 50, {50, 100, 5, false}, "10: Nord-@0 | Ost@0"},
      {"a leading minus is not", "-55555", 50, {50, 100, 5, false}, "8: -55555@0"},
      {"a slash is a break point", "HP/MP", 30, {30, 100, 5, false}, "10: HP/@0 | MP@0"},
      {"a no-break space holds words together", "10\u00A0%", 30, {30, 100, 5, false}, "7: 10\u00A0%@0"},
      {"lines taller than the box shrink with fitHeight", "aa bb cc", 25, {25, 24, 5, true}, "7: aa@0 | bb@0 | cc@0"},
      {"without fitHeight they keep their size", "aa bb cc", 25, {25, 24, 5, false}, "10: aa@0 | bb@0 | cc@0"},
      {"one unwrapped line shrinks to its width", "aaaaaaaaaa", 0, {60, 100, 5, false}, "6: aaaaaaaaaa@0"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeFitted(c.text, c.wrap, c.fit), c.expected) << c.name;
}

TEST(TextLayout, ShrinkingScalesSizedRunsAlike) {
  FixedMeasurer measurer;
  TextLayout::Options options = Options(0);
  TextLayout::Fit fit;
  fit.maxWidth = 40;
  fit.maxHeight = 100;
  fit.floorSize = 5;
  const TextBlock block =
      TextLayout::BuildFitted(engine::ParseRichText("aaaa<size=20>bb</size>"), options, fit, measurer);
  ASSERT_EQ(block.pieces.size(), 2u);
  // At sizes 10 and 20 the line is 40 + 40 = 80 wide. Sizes 5 and 10 halve it to the allowed 40,
  // and the second run stays twice as large as the first.
  EXPECT_EQ(block.pieces[0].style.pixelSize, 5);
  EXPECT_EQ(block.pieces[1].style.pixelSize, 10);
}

TEST(TextLayout, PrefixCountsCodePointsNotBytes) {
  // "Zaż" is three code points but four bytes, so cutting by bytes would split the last letter. A
  // count of 0 gives an empty string, and one beyond the end gives the whole text.
  const struct {
    const char* text;
    int count;
    const char* expected;
  } cases[] = {{"Zażółć", 3, "Zaż"}, {"Уровень", 2, "Ур"}, {"abc", 0, ""}, {"abc", 5, "abc"}, {"ąę", 1, "ą"}};
  for (const auto& c : cases) EXPECT_EQ(TextLayout::Prefix(c.text, c.count), c.expected) << c.text;
}

}  // namespace
}  // namespace vornak::sdl
