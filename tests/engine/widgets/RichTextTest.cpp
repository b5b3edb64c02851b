// Rich-text tags: runs with their styles, literal fallbacks, plain text, and partial reveals.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RichText.h"

namespace vornak::engine {
namespace {

// One line per parse: style flags then the text, a sprite or a break, runs joined by " | ".
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& run : runs) {
    // Each run writes at least its quotes, SPRITE or BR, so an empty out here means this is the
    // first run and needs no separator.
    if (!out.empty()) out += " | ";
    if (run.bold) out += "b";
    if (run.italic) out += "i";
    if (run.color)
      out += fmt::format("#{:02X}{:02X}{:02X}{:02X}", run.color->r, run.color->g, run.color->b, run.color->a);
    if (run.size) out += fmt::format("s{}", *run.size);
    // The sprite test comes first and the style flags are already written, so a bold sprite 1
    // reads bSPRITE1. Text is the fallback when neither of the other kinds applies.
    if (run.sprite >= 0) {
      out += fmt::format("SPRITE{}", run.sprite);
    } else if (run.lineBreak) {
      out += "BR";
    } else {
      out += "\"" + run.text + "\"";
    }
  }
  return out;
}

TEST(RichTextTest, TagsBecomeStyledRuns) {
  struct Case {
    const char* text;
    const char* runs;
  };
  // The nested rows pin down how closing tags unwind: in the doubled bold row the first closer
  // leaves bold on, so x and y share one run and z turns plain. In the colour row the inner closer
  // goes back to red, not to no colour. Six hex digits get alpha FF, while eight carry their own,
  // here 80.
  const Case cases[] = {
      {"plain words", R"("plain words")"},
      {"a<b>b</b>c", R"("a" | b"b" | "c")"},
      {"<b>x<i>y</i>z</b>", R"(b"x" | bi"y" | b"z")"},
      {"<b><b>x</b>y</b>z", R"(b"xy" | "z")"},
      {"<color=#FF0000>r<color=#00ff0080>g</color>r</color>",
       R"(#FF0000FF"r" | #00FF0080"g" | #FF0000FF"r")"},
      {"<size=30>big</size>small", R"(s30"big" | "small")"},
      {"<size=12.5>x", R"(s12.5"x")"},
      {"a<br>b\nc", R"("a" | BR | "b" | BR | "c")"},
      {"HP: 5/10 <sprite index=0>", R"("HP: 5/10 " | SPRITE0)"},
      {"<sprite=12>x", R"(SPRITE12 | "x")"},
      {"<b><sprite=1></b>", "bSPRITE1"},
      {"<b>open to the end", R"(b"open to the end")"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.text)), c.runs) << c.text;
}

// Each entry must come back as one unstyled run holding the whole input. A rejected opening tag
// therefore must not swallow its text, and its closer, having nothing to close, stays literal too.
TEST(RichTextTest, TagsItCannotReadStayAsText) {
  const char* literal[] = {
      "<u>x</u>",
      "<color=red>x",
      "<color=#12345>x",
      "<color=#GG0000>x",
      "<size=0>x",
      "<size=-4>x",
      "<size=big>x",
      "<sprite index=-1>",
      "<sprite index=one>",
      "<sprite index=2x>",
      "<sprite>",
      "a < b > c",
      "<b",
      "</b>x",
      "</color>",
      "<B>x</B>",
      "<br/>",
      "<>",
  };
  for (const char* text : literal) {
    EXPECT_EQ(Describe(ParseRichText(text)), "\"" + std::string(text) + "\"") << text;
    EXPECT_EQ(PlainText(text), text);
  }
  // A stray '<' before a real tag is kept and the tag still works.
  EXPECT_EQ(Describe(ParseRichText("<<b>x</b>")), R"("<" | b"x")");
  // The lone '<' and the text around it must stay in one run, so the scan has to resume right
  // after it and not skip to the next '>'.
  EXPECT_EQ(Describe(ParseRichText("1 < 2 <b>yes</b>")), R"("1 < 2 " | b"yes")");
}

TEST(RichTextTest, PlainTextAndVisibleLength) {
  struct Case {
    const char* text;
    const char* plain;
    int visible;
  };
  // Visible length counts characters, not bytes, and a sprite counts as one: "HP: 5/10 " gives 9
  // and the sprite makes 10. A break appears in the plain text but adds nothing to the count, so
  // the plain text's length can't stand in for VisibleLength.
  const Case cases[] = {
      {"HP: 5/10 <sprite index=0>", "HP: 5/10 \xEF\xBF\xBC", 10},
      {"<b>\xC3\x84</b>x", "\xC3\x84x", 2},                                 // Ä is one character
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80", 2},  // € and an emoji
      {"a<br>b", "a\nb", 2},                                                // breaks take no time to type
      {"<color=#C4963C>Vornak</color>", "Vornak", 6},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainText(c.text), c.plain) << c.text;
    EXPECT_EQ(VisibleLength(c.text), c.visible) << c.text;
  }
}

TEST(RichTextTest, VisibleRunsRevealTheFirstCharacters) {
  struct Case {
    const char* text;
    int shown;
    const char* runs;
  };
  // A count of -1 or one beyond the end shows everything, and 0 gives no runs. Since a break costs
  // nothing, "a\nb" cut at 1 ends before the break, and at 2 the break arrives together with b.
  const Case cases[] = {
      {"ab<b>cd</b>", -1, R"("ab" | b"cd")"},
      {"ab<b>cd</b>", 3, R"("ab" | b"c")"},
      {"ab<b>cd</b>", 2, R"("ab")"},
      {"ab<b>cd</b>", 0, ""},
      {"ab<b>cd</b>", 9, R"("ab" | b"cd")"},
      {"a<sprite=0>b", 2, R"("a" | SPRITE0)"},
      {"\xC3\xA9\xE2\x82\xAC"
       "x",
       2, "\"\xC3\xA9\xE2\x82\xAC\""},  // never half a character
      {"a\nb", 1, R"("a")"},
      {"a\nb", 2, R"("a" | BR | "b")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(VisibleRuns(c.text, c.shown)), c.runs) << c.text << " / " << c.shown;
  }
}

}  // namespace
}  // namespace vornak::engine
