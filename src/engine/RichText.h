// The rich-text tags labels understand: <b>…</b>, <i>…</i>, <color=#RRGGBB[AA]>…</color>,
// <size=N>…</size>, <sprite index=N> (or <sprite=N>), and line breaks ("\n" or <br>). Tags nest;
// tag names are lower case; an unknown or malformed tag, or a closing tag with nothing open, stays
// as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/Geometry.h"

namespace vornak::engine {

struct TextRun {
  std::string text;  // UTF-8, no tags; empty for a sprite or a line break
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;
  std::optional<float> size;
  int sprite = -1;         // an inline icon of the icon set
  bool lineBreak = false;  // a forced line break
};

std::vector<TextRun> ParseRichText(std::string_view text);
// The text a player reads: tags removed, a sprite counted as one character (U+FFFC).
std::string PlainText(std::string_view text);
// Visible characters (UTF-8 code points of text runs, plus one per sprite; line breaks are free).
int VisibleLength(std::string_view text);
// The runs a label draws when it shows only its first `visibleCharacters` visible characters
// (counted as VisibleLength counts them; -1 shows all): what a typewriter has revealed so far.
std::vector<TextRun> VisibleRuns(std::string_view text, int visibleCharacters);

}  // namespace vornak::engine
