// Lays rich text out in lines: wrapping at spaces and the other break points of the text, forced
// breaks, alignment, inline icons, and each piece's range of visible characters so that a
// typewriter can reveal a prefix. Callers lay out in layout units (one unit measured as one pixel),
// so every window size gets the same lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/RichText.h"
#include "engine/widgets/Geometry.h"
#include "engine/widgets/Label.h"

namespace vornak::sdl {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  int pixelSize = 16;
  engine::Color color;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct FontMetrics {
  int ascent = 0;   // above the baseline
  int descent = 0;  // below the baseline, positive
  int lineSkip = 0;
};

// What the layout needs of a font; the window measures with SDL_ttf, tests with fixed widths.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual int Width(const TextStyle& style, std::string_view utf8) = 0;
  virtual FontMetrics Metrics(const TextStyle& style) = 0;
};

// One run of same-styled text on one line, or one icon. Positions are pixels from the block's top
// left; `top` is where the font's full height (or the icon) begins.
struct TextPiece {
  std::string text;
  TextStyle style;
  int sprite = -1;
  int x = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int firstChar = 0;  // visible-character index of its first code point (or of the icon)
  int charCount = 0;
};

struct TextBlock {
  std::vector<TextPiece> pieces;
  int width = 0;             // the widest line
  int height = 0;            // all lines
  bool brokeWord = false;    // a word was cut inside because it was wider than a whole line
  bool wordTooWide = false;  // a word is wider than a line (cut, or left sticking out)
};

class TextLayout {
 public:
  struct Options {
    TextStyle base;
    float pixelsPerUnit = 1.0f;  // converts <size=N> from layout units
    int wrapWidth = 0;           // 0 or less: no wrapping
    bool cutWords = true;        // a word wider than a whole line is cut; otherwise it sticks out
    engine::TextAlign align = engine::TextAlign::Left;
    int alignWidth = 0;  // lines are aligned within this width
  };

  static TextBlock Build(const std::vector<engine::TextRun>& runs, const Options& options, TextMeasurer& measurer);

  // How far a text may shrink to fit its box.
  struct Fit {
    int maxWidth = 0;
    int maxHeight = 0;
    int floorSize = 1;       // the smallest base size
    bool fitHeight = false;  // also shrink (to the floor) so that all lines fit maxHeight
  };
  // The text at its own size when every word fits a line (and, with fitHeight, the lines fit the
  // height); else the largest base size down to the floor at which that holds. Only at the floor
  // is a word still too wide cut inside.
  static TextBlock BuildFitted(const std::vector<engine::TextRun>& runs, const Options& options, const Fit& fit,
                               TextMeasurer& measurer);
  // The first `count` code points of a UTF-8 string.
  static std::string_view Prefix(std::string_view utf8, int count);
};

}  // namespace vornak::sdl
