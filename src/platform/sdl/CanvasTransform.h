// Maps the layout canvas (y upwards) onto a window's pixels (y downwards): scaled uniformly to fit,
// centred, with bars on the two sides that are left over. Input goes back the same way.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/widgets/Geometry.h"

namespace vornak::sdl {

// A rectangle in pixels, top-left origin, y downwards.
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

class CanvasTransform {
 public:
  CanvasTransform(engine::Rect canvas, int pixelWidth, int pixelHeight)
      : canvas_(canvas),
        scale_(
            std::min(static_cast<float>(pixelWidth) / canvas.width, static_cast<float>(pixelHeight) / canvas.height)),
        offsetX_((static_cast<float>(pixelWidth) - canvas.width * scale_) * 0.5f),
        offsetY_((static_cast<float>(pixelHeight) - canvas.height * scale_) * 0.5f) {}

  // Pixels per layout unit.
  float Scale() const { return scale_; }
  const engine::Rect& Canvas() const { return canvas_; }

  PixelRect ToPixels(const engine::Rect& r) const {
    return {offsetX_ + (r.x - canvas_.x) * scale_, offsetY_ + (canvas_.y + canvas_.height - (r.y + r.height)) * scale_,
            r.width * scale_, r.height * scale_};
  }
  engine::Vec2 ToCanvas(float pixelX, float pixelY) const {
    return {canvas_.x + (pixelX - offsetX_) / scale_, canvas_.y + canvas_.height - (pixelY - offsetY_) / scale_};
  }
  // The canvas itself on screen; everything outside it is a bar.
  PixelRect CanvasPixels() const { return ToPixels(canvas_); }

 private:
  engine::Rect canvas_;
  float scale_;
  float offsetX_;
  float offsetY_;
};

// Whole pixels with shared edges: neighbours that touch in layout units touch on screen, with no
// seam and no overlap, because each edge is rounded on its own.
struct SnappedRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  static SnappedRect From(const PixelRect& r) {
    auto left = static_cast<int>(std::lround(r.x));
    auto top = static_cast<int>(std::lround(r.y));
    auto right = static_cast<int>(std::lround(r.x + r.width));
    auto bottom = static_cast<int>(std::lround(r.y + r.height));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }
  bool Empty() const { return w <= 0 || h <= 0; }
};

}  // namespace vornak::sdl
