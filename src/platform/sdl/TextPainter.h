// Draws rich text in a box: lays it out with the game's fonts in layout units (so that the lines
// are the same at every window size), draws it scaled to the window's pixels, keeps one texture
// per piece until the text, its looks or its box change, and shows only a typewriter's revealed
// prefix.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/Label.h"
#include "platform/sdl/CanvasTransform.h"
#include "platform/sdl/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vornak::sdl {

class FontCache;
class PictureCache;
class ShapePainter;

class TextPainter {
 public:
  static constexpr const char* kIconFolder = "Sprites/icons";

  struct Paragraph {
    std::string text;
    bool rich = true;  // tags are read; typed text is shown as it is
    float fontSize = 48.0f;
    engine::Color color;
    bool bold = false;
    engine::TextAlign align = engine::TextAlign::Left;
    engine::VerticalAlign verticalAlign = engine::VerticalAlign::Middle;
    bool wrap = true;
    bool autoSize = false;
    friend bool operator==(const Paragraph&, const Paragraph&) = default;
  };

  // How a label's text is drawn, and the size it is laid out in (layout units, before any scale).
  static Paragraph LabelParagraph(const engine::Label& label);
  static engine::Vec2 UnitSize(const engine::Element& element);

  TextPainter(SDL_Renderer* renderer, FontCache& fonts, PictureCache& pictures, ShapePainter& shapes);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Draws `paragraph` in `box` (pixels), laid out in a box of `units` (its size in layout units);
  // `owner` and `slot` name the cache entry (a label, or a part of a control).
  // visibleCharacters < 0 shows everything. Returns the layout, in layout units.
  const TextBlock& Draw(const void* owner, int slot, const Paragraph& paragraph, const SnappedRect& box,
                        engine::Vec2 units, float pixelsPerUnit, int visibleCharacters = -1);
  // The layout only, for measuring (the same cache entry as Draw).
  const TextBlock& Layout(const void* owner, int slot, const Paragraph& paragraph, engine::Vec2 units);
  // How a paragraph is laid out in a box of `units`: wrapped at break points, shrunk (down to
  // the type scale's floor) only when a word is wider than the box or, for autoSize, when the
  // lines are taller than it. In layout units.
  static TextBlock LayOut(const Paragraph& paragraph, engine::Vec2 units, TextMeasurer& measurer);
  // The vertical offset (layout units) at which Draw puts the block inside a box `height` tall.
  static int VerticalOffset(const TextBlock& block, const Paragraph& paragraph, int height);
  // After a drawn frame: entries not used in it or the one before are let go.
  void Sweep();

 private:
  struct Entry {
    bool laidOut = false;
    Paragraph paragraph;
    engine::Vec2 units;
    float pixelsPerUnit = 0.0f;
    TextBlock block;
    std::vector<SDL_Texture*> textures;  // per piece, made when first drawn
    int partialPiece = -1;
    int partialChars = 0;
    SDL_Texture* partial = nullptr;
    uint64_t used = 0;
  };
  Entry& Prepare(const void* owner, int slot, const Paragraph& paragraph, engine::Vec2 units);
  SDL_Texture* Render(const TextPiece& piece, std::string_view text, float pixelsPerUnit);
  // `maxWidth` > 0: a texture wider than that (the font's hinting at a small size) is narrowed.
  void Blit(SDL_Texture* texture, int x, int y, int maxWidth, const engine::Color& color);
  static void Release(Entry& entry);

  SDL_Renderer* renderer_;
  FontCache& fonts_;
  PictureCache& pictures_;
  ShapePainter& shapes_;
  std::map<std::pair<const void*, int>, Entry> entries_;
  uint64_t generation_ = 1;
};

}  // namespace vornak::sdl
