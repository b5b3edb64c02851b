/*
 * Turns picture files into SDL textures and keeps them for reuse. Get answers from the cache or
 * goes through Load, which decodes a surface, uploads it and reports failures to Missing; a path
 * reported there is refused from then on, at any size. Aspect decodes separately and keeps its own
 * results. Sweep advances the frame count that Get stamps on entries, so it belongs after each
 * fully drawn frame.
 */
#include "platform/sdl/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "platform/sdl/FileBytes.h"

namespace vornak::sdl {

namespace {

// SDL_image reads an SVG from a stream it does not close; width and height 0 mean as authored.
SDL_Surface* RasteriseSvg(const std::vector<char>& bytes, int width, int height) {
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, width, height);
  SDL_RWclose(stream);
  return surface;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path dataDir, LogSink log)
    : renderer_(renderer), dataDir_(std::move(dataDir)), log_(std::move(log)) {}

PictureCache::~PictureCache() {
  // The cache owns its textures, so the renderer that made them must still exist here.
  for (auto& [key, entry] : textures_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

bool PictureCache::IsSvg(const std::string& path) const {
  return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

void PictureCache::Missing(const std::string& path, const std::string& why) {
  if (!missing_.insert(path).second) return;
  if (log_) log_("picture '" + path + "' cannot be shown: " + why);
}

// A failure is stored as 0 too, so an unreadable file is tried once and not on every frame;
// nothing is logged here.
float PictureCache::Aspect(const std::string& path) {
  if (auto it = aspects_.find(path); it != aspects_.end()) return it->second;
  float aspect = 0.0f;
  SDL_Surface* surface = nullptr;
  if (IsSvg(path)) {
    std::vector<char> bytes = ReadFileBytes(dataDir_ / path);
    if (!bytes.empty()) surface = RasteriseSvg(bytes, 0, 0);
  } else {
    surface = IMG_Load((dataDir_ / path).string().c_str());
  }
  if (surface) {
    if (surface->h > 0) aspect = static_cast<float>(surface->w) / static_cast<float>(surface->h);
    SDL_FreeSurface(surface);
  }
  aspects_[path] = aspect;
  return aspect;
}

SDL_Texture* PictureCache::Get(const std::string& path, int width, int height) {
  if (path.empty() || missing_.count(path)) return nullptr;
  const bool svg = IsSvg(path);
  // An SVG asked for at 32x32 and at 64x64 gets two entries, while other formats share one for all
  // sizes.
  const auto key = svg ? std::make_tuple(path, width, height) : std::make_tuple(path, 0, 0);
  auto it = textures_.find(key);
  if (it == textures_.end()) it = textures_.emplace(key, Entry{Load(path, width, height), 0}).first;
  it->second.used = generation_;
  return it->second.texture;
}

SDL_Texture* PictureCache::Load(const std::string& path, int width, int height) {
  const std::filesystem::path file = dataDir_ / path;
  SDL_Surface* surface = nullptr;
  if (IsSvg(path)) {
    std::vector<char> bytes = ReadFileBytes(file);
    if (bytes.empty()) {
      Missing(path, "no such file in " + dataDir_.string());
      return nullptr;
    }
    surface = RasteriseSvg(bytes, width, height);
  } else {
    surface = IMG_Load(file.string().c_str());
  }
  if (!surface) {
    Missing(path, IMG_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    Missing(path, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void PictureCache::Sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // Entries under (0, 0) are not swept and stay until the destructor.
    const bool rasterised = std::get<1>(it->first) != 0 || std::get<2>(it->first) != 0;
    // An entry last used in frame 5 survives the sweeps of frames 5 and 6 (6 < 6 is false) and
    // goes in that of frame 7.
    if (rasterised && it->second.used + 1 < generation_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  ++generation_;
}

}  // namespace vornak::sdl
