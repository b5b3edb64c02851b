// The game's window: resizable, portrait, aware of high-density screens, with its renderer.
// Starts SDL's video for as long as it lives.
#pragma once

#include <filesystem>

struct SDL_Renderer;
struct SDL_Window;

namespace vornak::sdl {

class SdlWindow {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 1080;

  // Throws SdlError when there is no display or no renderer.
  SdlWindow(const char* title, int width = kDefaultWidth, int height = kDefaultHeight);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  // The drawable size in pixels: more than the window's size on a high-density screen.
  void PixelSize(int& width, int& height) const;
  // Window coordinates (what mouse events carry) to pixels.
  void ToPixels(float& x, float& y) const;
  // Sets the window's icon from a picture of the data folder; a missing one leaves the default.
  void SetIcon(const std::filesystem::path& svg);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace vornak::sdl
