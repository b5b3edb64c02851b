#include "platform/sdl/SdlFrameRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlRenderer.h"

namespace vornak::sdl {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

}  // namespace

SdlFrameRenderer::SdlFrameRenderer(std::filesystem::path dataDir, LogSink log)
    : dataDir_(std::move(dataDir)), log_(std::move(log)) {}

SdlFrameRenderer::~SdlFrameRenderer() = default;

void SdlFrameRenderer::RenderToPng(engine::Element& root, const std::filesystem::path& file, int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a screenshot needs a positive width and height");
  if (!fonts_) fonts_ = std::make_unique<FontCache>();
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) throw SdlError(std::string("cannot make a screenshot surface: ") + SDL_GetError());
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) throw SdlError(std::string("cannot draw a screenshot: ") + SDL_GetError());
  {
    // Textures belong to their renderer, so each screenshot has its own; the fonts are kept.
    // Each screenshot has a fresh picture cache; a missing picture is still said only once.
    SdlRenderer painter(renderer.get(), dataDir_, *fonts_, [this](const std::string& line) {
      if (log_ && said_.insert(line).second) log_(line);
    });
    painter.Draw(root, width, height);
    SDL_RenderFlush(renderer.get());
  }
  // The file is closed here, not by the image library, because a full disk often shows only when
  // the last buffered bytes are written at close.
  SDL_RWops* out = SDL_RWFromFile(file.string().c_str(), "wb");
  if (!out) throw SdlError("cannot write the screenshot " + file.string() + ": " + SDL_GetError());
  const bool written = IMG_SavePNG_RW(surface.get(), out, 0) == 0;
  std::string why = written ? std::string() : IMG_GetError();
  const bool closed = SDL_RWclose(out) == 0;
  if (written && !closed) why = SDL_GetError();
  if (!written || !closed) throw SdlError("cannot write the screenshot " + file.string() + ": " + why);
}

}  // namespace vornak::sdl
