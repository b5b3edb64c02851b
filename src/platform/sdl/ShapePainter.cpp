/*
 * Draws filled shapes through the SDL renderer, with each colour's alpha lowered by the shared
 * opacity. A rounded rectangle is put together from the four quarters of a white antialiased disc,
 * tinted when drawn, and plain rectangles between them; a circle is the case where the quarters
 * meet. Discs are made on first use, kept by radius and destroyed with the painter, so the
 * renderer has to outlive it.
 */
#include "platform/sdl/ShapePainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vornak::sdl {

ShapePainter::~ShapePainter() {
  for (auto& [radius, texture] : discs_) SDL_DestroyTexture(texture);
}

// Alpha 200 at opacity 0.5 gives 100. Clamping the opacity keeps the product within 0 to 255, so
// the cast cannot wrap.
uint8_t ShapePainter::Alpha(engine::Color color) const {
  return static_cast<uint8_t>(std::lround(static_cast<float>(color.a) * std::clamp(opacity_, 0.0f, 1.0f)));
}

void ShapePainter::FillRect(const SnappedRect& rect, engine::Color color) {
  if (rect.Empty()) return;
  // An opaque fill is a plain copy: blending a page-sized background pixel by pixel is most of
  // a software renderer's frame.
  const uint8_t alpha = Alpha(color);
  SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, alpha);
  const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRect(renderer_, &r);
}

// Returns null when no disc can be made, and the caller then draws square corners. The texels are
// white with the coverage in their alpha, so one disc serves every colour through colour
// modulation.
SDL_Texture* ShapePainter::Disc(int radius) {
  if (auto it = discs_.find(radius); it != discs_.end()) return it->second;
  const int size = radius * 2;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  // Coverage from 4 × 4 samples per pixel: an edge as smooth as the text's.
  constexpr int kSamples = 4;
  const float centre = static_cast<float>(radius);
  const float r2 = centre * centre;
  SDL_LockSurface(surface);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < size; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples lie at the centres of a 4 × 4 grid in the pixel, measured from the disc's
          // centre: with radius 2, the first sample of column 0 is at 0.125 - 2 = -1.875.
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples - centre;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples - centre;
          if (px * px + py * py <= r2) ++inside;
        }
      }
      // All 16 samples inside give 255, 8 of them give 127.
      const auto alpha = static_cast<uint32_t>(inside * 255 / (kSamples * kSamples));
      row[x] = (alpha << 24) | 0x00FFFFFFu;
    }
  }
  SDL_UnlockSurface(surface);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // A texture that could not be created is stored as null, so later calls for this radius return
  // null without drawing the disc again.
  discs_[radius] = texture;
  return texture;
}

void ShapePainter::FillRoundedRect(const SnappedRect& rect, int radius, engine::Color color) {
  if (rect.Empty()) return;
  // A 100 × 40 rectangle with radius 30 gets min(30, 50, 20) = 20, so opposite corners never
  // overlap.
  const int r = std::min({radius, rect.w / 2, rect.h / 2});
  SDL_Texture* disc = r > 0 ? Disc(r) : nullptr;
  if (!disc) {
    FillRect(rect, color);
    return;
  }
  SDL_SetTextureColorMod(disc, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(disc, Alpha(color));
  const int right = rect.x + rect.w - r;
  const int bottom = rect.y + rect.h - r;
  const SDL_Rect corners[4][2] = {{{0, 0, r, r}, {rect.x, rect.y, r, r}},
                                  {{r, 0, r, r}, {right, rect.y, r, r}},
                                  {{0, r, r, r}, {rect.x, bottom, r, r}},
                                  {{r, r, r, r}, {right, bottom, r, r}}};
  for (const auto& [source, target] : corners) SDL_RenderCopy(renderer_, disc, &source, &target);
  // The rest without overlaps, so a translucent colour stays even.
  FillRect({rect.x + r, rect.y, rect.w - 2 * r, rect.h}, color);
  FillRect({rect.x, rect.y + r, r, rect.h - 2 * r}, color);
  FillRect({right, rect.y + r, r, rect.h - 2 * r}, color);
}

void ShapePainter::FillCircle(int centreX, int centreY, int radius, engine::Color color) {
  // The square's side is twice the radius, so the radius is not reduced and the four quarters
  // cover the whole square.
  FillRoundedRect({centreX - radius, centreY - radius, radius * 2, radius * 2}, radius, color);
}

void ShapePainter::FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, engine::Color color) {
  const SDL_Color c{color.r, color.g, color.b, Alpha(color)};
  const SDL_Vertex vertices[3] = {{{x1, y1}, c, {0, 0}}, {{x2, y2}, c, {0, 0}}, {{x3, y3}, c, {0, 0}}};
  SDL_RenderGeometry(renderer_, nullptr, vertices, 3, nullptr, 0);
}

}  // namespace vornak::sdl
