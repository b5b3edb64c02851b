#include "platform/sdl/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/RichText.h"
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

void TextPainter::Release(Entry& entry) {
  for (SDL_Texture* texture : entry.textures) {
    if (texture) SDL_DestroyTexture(texture);
  }
  entry.textures.clear();
  if (entry.partial) SDL_DestroyTexture(entry.partial);
  entry.partial = nullptr;
  entry.partialPiece = -1;
}

TextPainter::Entry& TextPainter::Prepare(const void* owner, int slot, const Paragraph& paragraph,
                                         const SnappedRect& box, float pixelsPerUnit) {
  Entry& entry = entries_[{owner, slot}];
  entry.used = generation_;
  if (entry.laidOut && entry.paragraph == paragraph && entry.width == box.w && entry.height == box.h &&
      entry.pixelsPerUnit == pixelsPerUnit) {
    return entry;
  }
  Release(entry);
  entry.laidOut = true;
  entry.paragraph = paragraph;
  entry.width = box.w;
  entry.height = box.h;
  entry.pixelsPerUnit = pixelsPerUnit;

  std::vector<engine::TextRun> runs;
  if (paragraph.rich) {
    runs = engine::ParseRichText(paragraph.text);
  } else {
    engine::TextRun plain;
    plain.text = paragraph.text;
    runs.push_back(std::move(plain));
  }
  TextLayout::Options options;
  options.base.pixelSize = std::max(1, static_cast<int>(std::lround(paragraph.fontSize * pixelsPerUnit)));
  options.base.bold = paragraph.bold;
  options.base.color = paragraph.color;
  options.pixelsPerUnit = pixelsPerUnit;
  options.wrapWidth = paragraph.wrap ? std::max(1, box.w) : 0;
  options.align = paragraph.align;
  options.alignWidth = box.w;
  entry.block = paragraph.autoSize ? TextLayout::BuildShrunkToFit(runs, options, box.w, box.h, fonts_)
                                   : TextLayout::Build(runs, options, fonts_);
  entry.textures.assign(entry.block.pieces.size(), nullptr);
  return entry;
}

const TextBlock& TextPainter::Layout(const void* owner, int slot, const Paragraph& paragraph, const SnappedRect& box,
                                     float pixelsPerUnit) {
  return Prepare(owner, slot, paragraph, box, pixelsPerUnit).block;
}

int TextPainter::VerticalOffset(const TextBlock& block, const Paragraph& paragraph, const SnappedRect& box) {
  switch (paragraph.verticalAlign) {
    case engine::VerticalAlign::Top:
      return 0;
    case engine::VerticalAlign::Bottom:
      return box.h - block.height;
    case engine::VerticalAlign::Middle:
      break;
  }
  return (box.h - block.height) / 2;
}

SDL_Texture* TextPainter::Render(const TextPiece& piece, std::string_view text) {
  if (text.empty() || text.find_first_not_of(' ') == std::string_view::npos) return nullptr;
  const std::string copy(text);
  // Rendered opaque; the colour's own alpha is applied when drawn, with the subtree's opacity.
  const SDL_Color color{piece.style.color.r, piece.style.color.g, piece.style.color.b, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(fonts_.Get(piece.style), copy.c_str(), color);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void TextPainter::Blit(SDL_Texture* texture, int x, int y, const engine::Color& color) {
  if (!texture) return;
  int w = 0;
  int h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  SDL_SetTextureAlphaMod(texture, static_cast<uint8_t>(std::lround(static_cast<float>(color.a) * shapes_.Opacity())));
  // One texel to one pixel, at whole pixels: no resampling blurs the glyphs.
  const SDL_Rect target{x, y, w, h};
  SDL_RenderCopy(renderer_, texture, nullptr, &target);
}

const TextBlock& TextPainter::Draw(const void* owner, int slot, const Paragraph& paragraph, const SnappedRect& box,
                                   float pixelsPerUnit, int visibleCharacters) {
  Entry& entry = Prepare(owner, slot, paragraph, box, pixelsPerUnit);
  const int top = box.y + VerticalOffset(entry.block, paragraph, box);
  for (size_t i = 0; i < entry.block.pieces.size(); ++i) {
    const TextPiece& piece = entry.block.pieces[i];
    const int hidden = visibleCharacters < 0 ? 0 : piece.firstChar + piece.charCount - visibleCharacters;
    if (hidden >= piece.charCount) continue;
    const int x = box.x + piece.x;
    const int y = top + piece.top;
    if (piece.sprite >= 0) {
      const std::string path = std::string(kIconFolder) + "/" + std::to_string(piece.sprite) + ".svg";
      SDL_Texture* icon = pictures_.Get(path, piece.width, piece.height);
      if (icon) {
        SDL_SetTextureColorMod(icon, 255, 255, 255);
        Blit(icon, x, y, piece.style.color);
      } else {
        shapes_.FillRect({x, y, piece.width, piece.height}, palette::kMissing);
      }
      continue;
    }
    if (hidden <= 0) {
      if (!entry.textures[i]) entry.textures[i] = Render(piece, piece.text);
      Blit(entry.textures[i], x, y, piece.style.color);
      continue;
    }
    const int shown = piece.charCount - hidden;
    if (entry.partialPiece != static_cast<int>(i) || entry.partialChars != shown) {
      if (entry.partial) SDL_DestroyTexture(entry.partial);
      entry.partial = Render(piece, TextLayout::Prefix(piece.text, shown));
      entry.partialPiece = static_cast<int>(i);
      entry.partialChars = shown;
    }
    Blit(entry.partial, x, y, piece.style.color);
  }
  return entry.block;
}

void TextPainter::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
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
