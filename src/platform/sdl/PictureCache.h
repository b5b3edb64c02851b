// Pictures for one renderer, by path relative to the data folder: SVG rasterised at the size it is
// drawn (so icons stay sharp at any window size), PNG loaded once and scaled by the renderer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace vornak::sdl {

class PictureCache {
 public:
  using LogSink = std::function<void(const std::string&)>;

  PictureCache(SDL_Renderer* renderer, std::filesystem::path dataDir, LogSink log);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The texture to draw at width × height pixels, or null when the picture cannot be loaded (that
  // is logged once per path).
  SDL_Texture* Get(const std::string& path, int width, int height);
  // Width over height as authored; 0 when the picture cannot be loaded.
  float Aspect(const std::string& path);
  // After a drawn frame: rasterisations not used in it or the one before are let go.
  void Sweep();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t used = 0;
  };
  bool IsSvg(const std::string& path) const;
  SDL_Texture* Load(const std::string& path, int width, int height);
  void Missing(const std::string& path, const std::string& why);

  SDL_Renderer* renderer_;
  std::filesystem::path dataDir_;
  LogSink log_;
  std::map<std::tuple<std::string, int, int>, Entry> textures_;  // SVG at (w, h); PNG at (0, 0)
  std::map<std::string, float> aspects_;
  std::set<std::string> missing_;
  uint64_t generation_ = 1;
};

}  // namespace vornak::sdl
