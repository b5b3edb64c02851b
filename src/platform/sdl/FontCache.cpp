#include "platform/sdl/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/sdl/FileBytes.h"
#include "platform/sdl/SdlError.h"

namespace vornak::sdl {

namespace {

// A page uses a handful of sizes; shrinking labels try a few more. Beyond this many, the least
// recently used size is closed again.
constexpr size_t kMaxOpenSizes = 40;

int FaceIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

constexpr const char* kFaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                       "DejaVuSans-BoldOblique.ttf"};

}  // namespace

FontCache::FontCache(std::filesystem::path folder) : folder_(std::move(folder)) {
  if (TTF_Init() != 0) throw SdlError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  if (Face(0).empty()) {
    TTF_Quit();
    throw SdlError("cannot read the font " + (folder_ / kFaceFiles[0]).string() +
                   " (the package fonts-dejavu-core provides it)");
  }
}

const std::vector<char>& FontCache::Face(int index) {
  // Read when first needed: most pages never show an oblique face.
  if (!faceRead_[index]) {
    faces_[index] = ReadFileBytes(folder_ / kFaceFiles[index]);
    faceRead_[index] = true;
  }
  return faces_[index];
}

FontCache::~FontCache() {
  for (auto& [key, open] : open_) TTF_CloseFont(open.font);
  TTF_Quit();
}

TTF_Font* FontCache::Get(const TextStyle& style) {
  const int size = std::clamp(style.pixelSize, 1, 1000);
  const Key key{style.bold, style.italic, size};
  if (auto it = open_.find(key); it != open_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.font;
  }
  // A missing bold or oblique face falls back to the nearest one there is.
  const std::vector<char>* face = &Face(FaceIndex(style.bold, style.italic));
  if (face->empty()) face = &Face(FaceIndex(style.bold, false));
  if (face->empty()) face = &Face(0);
  SDL_RWops* bytes = SDL_RWFromConstMem(face->data(), static_cast<int>(face->size()));
  TTF_Font* font = bytes ? TTF_OpenFontRW(bytes, 1, size) : nullptr;
  if (!font) throw SdlError(std::string("cannot open the font: ") + TTF_GetError());
  // Light hinting with subpixel positions: text keeps the width it has in layout units at every
  // pixel size, so a line laid out once fits its box in every window.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
  FontMetrics metrics{TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};

  if (open_.size() >= kMaxOpenSizes) {
    const Key oldest = ages_.back();
    ages_.pop_back();
    TTF_CloseFont(open_.at(oldest).font);
    open_.erase(oldest);
  }
  ages_.push_front(key);
  open_.emplace(key, Open{font, metrics, ages_.begin()});
  return font;
}

int FontCache::Width(const TextStyle& style, std::string_view utf8) {
  if (utf8.empty()) return 0;
  TTF_Font* font = Get(style);
  int width = 0;
  int height = 0;
  const std::string text(utf8);
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  return width;
}

FontMetrics FontCache::Metrics(const TextStyle& style) {
  Get(style);
  const int size = std::clamp(style.pixelSize, 1, 1000);
  return open_.at(Key{style.bold, style.italic, size}).metrics;
}

}  // namespace vornak::sdl
