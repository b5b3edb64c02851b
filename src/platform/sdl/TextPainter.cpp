/*
 * Draws paragraphs from a cache keyed by owner and slot. A paragraph is laid out in layout units
 * and laid out again only when its content or its box changes; the textures of its pieces are
 * rendered at the window's scale as they are first needed and dropped when that scale changes. A
 * partly revealed piece has a texture of its own for the visible prefix. Each use marks the entry
 * with the current generation, and sweeping frees those left unused, so sweeps should follow a
 * regular rhythm such as once per frame.
 */
#include "platform/sdl/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/RichText.h"
#include "engine/widgets/TypeScale.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/ShapePainter.h"

namespace vornak::sdl {

TextPainter::TextPainter(SDL_Renderer* renderer, FontCache& fonts, PictureCache& pictures, ShapePainter& shapes)
    : renderer_(renderer), fonts_(fonts), pictures_(pictures), shapes_(shapes) {}

TextPainter::~TextPainter() {
  for (auto& [key, entry] : entries_) Release(entry);
}

// Frees the textures but keeps the layout. Setting `partialPiece` to -1 matches no piece, so the
// next partly shown one is rendered anew.
void TextPainter::Release(Entry& entry) {
  for (SDL_Texture* texture : entry.textures) {
    if (texture) SDL_DestroyTexture(texture);
  }
  entry.textures.clear();
  if (entry.partial) SDL_DestroyTexture(entry.partial);
  entry.partial = nullptr;
  entry.partialPiece = -1;
}

namespace {

// The small addition keeps a value such as 299.9999 from losing a whole unit. The result is at
// least 1, because a wrap width of 0 would switch wrapping off.
int Units(float value) { return std::max(1, static_cast<int>(std::floor(value + 0.001f))); }

// Lines are filled to this share of the box: a font's hinting at a window's small pixel sizes
// makes a run up to a few percent wider than it measures in layout units.
constexpr float kHintingRoom = 0.95f;

}  // namespace

TextPainter::Paragraph TextPainter::LabelParagraph(const engine::Label& label) {
  Paragraph paragraph;
  paragraph.text = label.Text();
  paragraph.fontSize = label.fontSize;
  paragraph.color = label.color;
  paragraph.bold = label.bold;
  paragraph.align = label.align;
  paragraph.verticalAlign = label.verticalAlign;
  paragraph.wrap = label.wrap;
  paragraph.autoSize = label.autoSize;
  return paragraph;
}

engine::Vec2 TextPainter::UnitSize(const engine::Element& element) {
  const engine::Rect rect = element.LayoutRect(engine::kCanvas);
  return {rect.width, rect.height};
}

TextBlock TextPainter::LayOut(const Paragraph& paragraph, engine::Vec2 units, TextMeasurer& measurer) {
  std::vector<engine::TextRun> runs;
  if (paragraph.rich) {
    runs = engine::ParseRichText(paragraph.text);
  } else {
    engine::TextRun plain;
    plain.text = paragraph.text;
    runs.push_back(std::move(plain));
  }
  // Laid out at one pixel per layout unit: the same lines for every window.
  TextLayout::Options options;
  options.base.pixelSize = std::max(1, static_cast<int>(std::lround(paragraph.fontSize)));
  options.base.bold = paragraph.bold;
  options.base.color = paragraph.color;
  options.pixelsPerUnit = 1.0f;
  // A box of 200 units is filled to 190. Left-aligned lines have the spare room at their right,
  // and centred ones are still centred in all 200.
  const int width = Units(units.x * kHintingRoom);
  options.wrapWidth = paragraph.wrap ? width : 0;
  options.align = paragraph.align;
  // Right-aligned lines end inside the hinting room too.
  options.alignWidth = paragraph.align == engine::TextAlign::Right ? width : Units(units.x);
  // Typed text is shown at its size and scrolls instead.
  if (!paragraph.wrap && !paragraph.autoSize) return TextLayout::Build(runs, options, measurer);
  TextLayout::Fit fit;
  fit.maxWidth = width;
  fit.maxHeight = Units(units.y);
  // Text whose own size is already below the shrink floor is not shrunk at all, since its size
  // then becomes the floor.
  fit.floorSize = static_cast<int>(std::lround(std::min(paragraph.fontSize, engine::typescale::kShrinkFloor)));
  // Wrapped text without auto-size shrinks only for a word wider than a line; its lines may run
  // past the box's height.
  fit.fitHeight = paragraph.autoSize;
  return TextLayout::BuildFitted(runs, options, fit, measurer);
}

// Finds or creates the entry, and lays the text out again when the paragraph or the box differs
// from last time. The owner serves only as a key and is not dereferenced.
TextPainter::Entry& TextPainter::Prepare(const void* owner, int slot, const Paragraph& paragraph, engine::Vec2 units) {
  Entry& entry = entries_[{owner, slot}];
  entry.used = generation_;
  if (entry.laidOut && entry.paragraph == paragraph && entry.units == units) return entry;
  Release(entry);
  entry.laidOut = true;
  entry.paragraph = paragraph;
  entry.units = units;
  // No drawing scale has been applied to this layout yet; drawing sets its own.
  entry.pixelsPerUnit = 0.0f;
  entry.block = LayOut(paragraph, units, fonts_);
  // One slot per piece, in the same order, so a piece's index finds its texture.
  entry.textures.assign(entry.block.pieces.size(), nullptr);
  return entry;
}

const TextBlock& TextPainter::Layout(const void* owner, int slot, const Paragraph& paragraph, engine::Vec2 units) {
  return Prepare(owner, slot, paragraph, units).block;
}

// For a height of 100 and a block of 60 the offsets are 0 at the top, 20 in the middle and 40 at
// the bottom. A block higher than the box gets a negative one, except at the top.
int TextPainter::VerticalOffset(const TextBlock& block, const Paragraph& paragraph, int height) {
  switch (paragraph.verticalAlign) {
    case engine::VerticalAlign::Top:
      return 0;
    case engine::VerticalAlign::Bottom:
      return height - block.height;
    case engine::VerticalAlign::Middle:
      break;
  }
  return (height - block.height) / 2;
}

// The caller owns the texture. Text of spaces alone gives null, which is skipped when drawing.
SDL_Texture* TextPainter::Render(const TextPiece& piece, std::string_view text, float pixelsPerUnit) {
  if (text.empty() || text.find_first_not_of(' ') == std::string_view::npos) return nullptr;
  // SDL_ttf needs a zero-terminated string, which a view of a prefix is not.
  const std::string copy(text);
  TextStyle style = piece.style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.pixelSize) * pixelsPerUnit)));
  // Rendered opaque; the colour's own alpha is applied when drawn, with the subtree's opacity.
  const SDL_Color color{style.color.r, style.color.g, style.color.b, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(fonts_.Get(style), copy.c_str(), color);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// A `maxWidth` of 0 keeps the texture's own width; otherwise a wider texture is squeezed to it.
// The alpha is set at each draw because the opacity can change while the texture stays.
void TextPainter::Blit(SDL_Texture* texture, int x, int y, int maxWidth, const engine::Color& color) {
  if (!texture) return;
  int w = 0;
  int h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  SDL_SetTextureAlphaMod(texture, static_cast<uint8_t>(std::lround(static_cast<float>(color.a) * shapes_.Opacity())));
  // One texel to one pixel, at whole pixels: no resampling blurs the glyphs, unless the small
  // size's hinting made the run a little wider than its laid-out width.
  const SDL_Rect target{x, y, maxWidth > 0 ? std::min(w, maxWidth) : w, h};
  SDL_RenderCopy(renderer_, texture, nullptr, &target);
}

const TextBlock& TextPainter::Draw(const void* owner, int slot, const Paragraph& paragraph, const SnappedRect& box,
                                   engine::Vec2 units, float pixelsPerUnit, int visibleCharacters) {
  Entry& entry = Prepare(owner, slot, paragraph, units);
  // A new window scale makes the rendered glyphs useless but not the layout, so the lines stay the
  // same.
  if (entry.pixelsPerUnit != pixelsPerUnit) {
    Release(entry);
    entry.textures.assign(entry.block.pieces.size(), nullptr);
    entry.pixelsPerUnit = pixelsPerUnit;
  }
  auto pixels = [&](float value) { return static_cast<int>(std::lround(value * pixelsPerUnit)); };
  const int top = VerticalOffset(entry.block, paragraph, Units(units.y));
  for (size_t i = 0; i < entry.block.pieces.size(); ++i) {
    const TextPiece& piece = entry.block.pieces[i];
    // With characters 10 to 14 in the piece and 12 visible, 15 - 12 = 3 are hidden and 2 are
    // shown. At 10 visible all 5 are hidden and the piece is skipped; a negative count shows
    // everything. An icon counts as one character, so it is either whole or absent.
    const int hidden = visibleCharacters < 0 ? 0 : piece.firstChar + piece.charCount - visibleCharacters;
    if (hidden >= piece.charCount) continue;
    const int x = box.x + pixels(static_cast<float>(piece.x));
    const int y = box.y + pixels(static_cast<float>(top + piece.top));
    const int width = std::max(1, pixels(static_cast<float>(piece.width)));
    if (piece.sprite >= 0) {
      const std::string path = std::string(kIconFolder) + "/" + std::to_string(piece.sprite) + ".svg";
      const int height = std::max(1, pixels(static_cast<float>(piece.height)));
      SDL_Texture* icon = pictures_.Get(path, width, height);
      if (icon) {
        // White modulation leaves the picture in its own colours; only the text colour's alpha
        // applies to it.
        SDL_SetTextureColorMod(icon, 255, 255, 255);
        Blit(icon, x, y, 0, piece.style.color);
      } else {
        shapes_.FillRect({x, y, width, height}, palette::kMissing);
      }
      continue;
    }
    if (hidden <= 0) {
      if (!entry.textures[i]) entry.textures[i] = Render(piece, piece.text, pixelsPerUnit);
      // One pixel of leeway for rounding, so a run that comes out a pixel wider is not resampled.
      Blit(entry.textures[i], x, y, width + 1, piece.style.color);
      continue;
    }
    const int shown = piece.charCount - hidden;
    // The pieces' character ranges do not overlap, so at most one piece is partly shown and a
    // single texture is enough. It is rendered again only when the piece or the number of shown
    // characters changes.
    if (entry.partialPiece != static_cast<int>(i) || entry.partialChars != shown) {
      if (entry.partial) SDL_DestroyTexture(entry.partial);
      entry.partial = Render(piece, TextLayout::Prefix(piece.text, shown), pixelsPerUnit);
      entry.partialPiece = static_cast<int>(i);
      entry.partialChars = shown;
    }
    Blit(entry.partial, x, y, width + 1, piece.style.color);
  }
  return entry.block;
}

void TextPainter::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry used in generation 5 survives the sweeps of generations 5 and 6 and is freed in
    // that of 7. References to its block end there.
    if (it->second.used + 1 < generation_) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++generation_;
}

}  // namespace vornak::sdl
