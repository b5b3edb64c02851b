// Filled shapes for the widgets: rectangles, rounded rectangles and circles with smooth edges (the
// corners come from a cached antialiased disc), and triangles. Everything is drawn at an opacity
// that dimmed subtrees lower.
#pragma once

#include <map>

#include "engine/widgets/Geometry.h"
#include "platform/sdl/CanvasTransform.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vornak::sdl {

class ShapePainter {
 public:
  explicit ShapePainter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ShapePainter();
  ShapePainter(const ShapePainter&) = delete;
  ShapePainter& operator=(const ShapePainter&) = delete;

  void SetOpacity(float opacity) { opacity_ = opacity; }
  float Opacity() const { return opacity_; }

  void FillRect(const SnappedRect& rect, engine::Color color);
  // The radius is limited to half the shorter side, which makes a pill.
  void FillRoundedRect(const SnappedRect& rect, int radius, engine::Color color);
  void FillCircle(int centreX, int centreY, int radius, engine::Color color);
  void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, engine::Color color);

 private:
  SDL_Texture* Disc(int radius);
  uint8_t Alpha(engine::Color color) const;

  SDL_Renderer* renderer_;
  std::map<int, SDL_Texture*> discs_;
  float opacity_ = 1.0f;
};

}  // namespace vornak::sdl
