// The game's fonts (DejaVu Sans in four faces) opened at whole pixel sizes on demand, and the text
// measurer the layout uses. Owns SDL_ttf's initialisation for as long as it lives.
#pragma once

#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace vornak::sdl {

class FontCache final : public TextMeasurer {
 public:
  static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

  // Throws SdlError when SDL_ttf cannot start or the regular face is missing; a missing
  // bold or oblique face falls back to the regular one.
  explicit FontCache(std::filesystem::path folder = kFontFolder);
  ~FontCache() override;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  TTF_Font* Get(const TextStyle& style);

  int Width(const TextStyle& style, std::string_view utf8) override;
  FontMetrics Metrics(const TextStyle& style) override;

 private:
  using Key = std::tuple<bool, bool, int>;  // bold, italic, pixel size
  struct Open {
    TTF_Font* font;
    FontMetrics metrics;
    std::list<Key>::iterator age;
  };
  const std::vector<char>& Face(int index);

  std::filesystem::path folder_;
  // Faces are read once; every size is opened from the bytes in memory.
  std::vector<char> faces_[4];
  bool faceRead_[4] = {false, false, false, false};
  std::map<Key, Open> open_;
  std::list<Key> ages_;  // most recently used first
};

}  // namespace vornak::sdl
