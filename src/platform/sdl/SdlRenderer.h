// Draws a widget tree with an SDL renderer, for the window and for offscreen screenshots alike:
// the canvas fitted into the output with dark bars, every shown element in tree order (children
// over parents), scroll areas clipping their children, and open dropdown lists over everything.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/Element.h"
#include "platform/sdl/CanvasTransform.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/ShapePainter.h"
#include "platform/sdl/TextPainter.h"

struct SDL_Renderer;

namespace vornak::engine {
class Dropdown;
class Image;
class InputField;
class Slider;
class Toggle;
}  // namespace vornak::engine

namespace vornak::sdl {

class FontCache;

class SdlRenderer {
 public:
  using LogSink = std::function<void(const std::string&)>;
  // Subtrees of a button that cannot be pressed are drawn at this opacity.
  static constexpr float kDimmedOpacity = 0.45f;
  // The keyboard's focus frame around the focused control, in layout units.
  static constexpr float kFocusFrameWidth = 8.0f;
  static constexpr float kFocusFrameGap = 4.0f;

  SdlRenderer(SDL_Renderer* renderer, std::filesystem::path dataDir, FontCache& fonts, LogSink log = {});
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Lines about pictures that cannot be shown go here (once per picture).
  void SetLog(LogSink log) { log_ = std::move(log); }
  // Clears the whole output and draws `root`; the caller presents (or reads) the result.
  void Draw(const engine::Element& root, int pixelWidth, int pixelHeight, const engine::Rect& canvas = engine::kCanvas);
  // Draws only inside `area` (canvas units) over what the output already shows, skipping the
  // elements that lie outside it; returns the pixels touched (to present), empty when none.
  SDL_Rect DrawArea(const engine::Element& root, int pixelWidth, int pixelHeight, const engine::Rect& area,
                    const engine::Rect& canvas = engine::kCanvas);

 private:
  void DrawElement(const engine::Element& element);
  void DrawImage(const engine::Image& image, const SnappedRect& box);
  void DrawSlider(const engine::Slider& slider, const SnappedRect& box);
  void DrawToggle(const engine::Toggle& toggle, const SnappedRect& box);
  void DrawDropdown(const engine::Dropdown& dropdown, const SnappedRect& box);
  void DrawOptionList(const engine::Dropdown& dropdown);
  void DrawFocusFrame(const SnappedRect& box);
  void Outline(const SnappedRect& rect, int width, engine::Color color);
  void DrawInputField(const engine::InputField& field, const SnappedRect& box);
  // Intersects the clip with `box`; false (and nothing pushed) when nothing would remain.
  bool PushClip(const SnappedRect& box);
  void PopClip();
  void ApplyClip();
  SnappedRect Snap(const engine::Rect& rect) const { return SnappedRect::From(transform_->ToPixels(rect)); }
  int Pixels(float units) const;

  SDL_Renderer* renderer_;
  LogSink log_;
  PictureCache pictures_;
  ShapePainter shapes_;
  TextPainter text_;
  std::optional<CanvasTransform> transform_;
  std::vector<SnappedRect> clips_;
  std::vector<const engine::Dropdown*> openLists_;
  bool partial_ = false;  // DrawArea: elements outside the clip are not drawn
};

}  // namespace vornak::sdl
