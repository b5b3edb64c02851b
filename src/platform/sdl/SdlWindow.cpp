#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/sdl/SdlError.h"

namespace vornak::sdl {

namespace {

// Whether the renderer is OpenGL drawn by one of Mesa's software rasterisers.
bool DrawsWithSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The renderer's context is current once it exists.
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string device(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (device.find(software) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

SdlWindow::SdlWindow(const char* title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw SdlError(std::string("cannot open a window: ") + SDL_GetError());
  }
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw SdlError("cannot open a window: " + error);
  }
  SDL_SetWindowMinimumSize(window_, width / 2, height / 2);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Unless the player chose a renderer, OpenGL on a software rasteriser (a machine without a
  // graphics driver) gives way to SDL's own software renderer: for flat 2D pages it draws the
  // same pixels for a fraction of the CPU time, with no shader compiling before the first frame.
  if (renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && DrawsWithSoftwareOpenGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    // The window's pixels go straight to the display, not through yet another OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  // Without a graphics driver the software renderer still draws everything the game needs.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw SdlError("cannot draw in the window: " + error);
  }
}

SdlWindow::~SdlWindow() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::PixelSize(int& width, int& height) const {
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
}

void SdlWindow::ToPixels(float& x, float& y) const {
  int pixelWidth = 0;
  int pixelHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  PixelSize(pixelWidth, pixelHeight);
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (windowWidth > 0) x *= static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
  if (windowHeight > 0) y *= static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
}

void SdlWindow::SetIcon(const std::filesystem::path& svg) {
  SDL_RWops* stream = SDL_RWFromFile(svg.string().c_str(), "rb");
  if (!stream) return;
  SDL_Surface* icon = IMG_LoadSizedSVG_RW(stream, 128, 128);
  SDL_RWclose(stream);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

}  // namespace vornak::sdl
