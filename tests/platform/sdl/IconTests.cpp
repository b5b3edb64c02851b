// The icon set: every picture the layouts and the inline text tags name is there and readable,
// and the white icons are pure greys, so that a layout's tint gives exactly its colour.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

// Three independent tests read the data folder from disk, and where pixels matter they draw SVG
// files through Rasterise, whose surface the caller must free. The first goes by number, 0.svg to
// 9.svg, tying each file to its place in kInline. The second collects the icons with other names
// and checks their colours. The third starts from the scene layouts and follows the paths they
// name.
const std::filesystem::path kData = VORNAK_SOURCE_DATA_DIR;

// Returns null when the file can't be opened, drawn or converted, so callers test the result
// before reading pixels.
SDL_Surface* Rasterise(const std::filesystem::path& file, int size) {
  SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!stream) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, size, size);
  // The SVG loader leaves the stream open; closing it before the null check releases it on both
  // paths.
  SDL_RWclose(stream);
  if (!surface) return nullptr;
  // One fixed format lets the tests read a pixel as a uint32_t with alpha in the top byte.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return argb;
}

// Which icon each inline index shows, as the icons' README lists them.
const char* const kInline[] = {"heart", "coin", "energy", "star", "sword", "shield", "back", "gear", "anvil", "scroll"};

TEST(Icons, EveryInlineIndexIsADrawnPicture) {
  for (int index = 0; index < static_cast<int>(std::size(kInline)); ++index) {
    const auto file = kData / "Sprites" / "icons" / (std::to_string(index) + ".svg");
    SDL_Surface* surface = Rasterise(file, 64);
    ASSERT_NE(surface, nullptr) << file << ": " << IMG_GetError();
    // Something is drawn in the middle, not an empty canvas.
    const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
    int opaque = 0;
    // Counts pixels more than about half opaque; on a 64 by 64 surface over 819 of the 4096 must
    // pass.
    for (int i = 0; i < surface->w * surface->h; ++i) opaque += (pixels[i] >> 24) > 128;
    EXPECT_GT(opaque, surface->w * surface->h / 5) << file;
    SDL_FreeSurface(surface);

    std::ifstream text(file);
    std::string content((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    // The trailing space ends the name, so "icon: starfish" would not pass for "star".
    EXPECT_NE(content.find(std::string("icon: ") + kInline[index] + " "), std::string::npos)
        << file << " should be the " << kInline[index];
  }
}

TEST(Icons, NamedIconsAreWhiteAndGreyForTinting) {
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::directory_iterator(kData / "Sprites" / "icons")) {
    const std::string stem = entry.path().stem().string();
    // Only an all-digit stem is an index: "7" is left out here, "7b" counts as named.
    const bool indexed = !stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos;
    if (entry.path().extension() == ".svg" && !indexed) named.insert(stem);
  }
  // Every inline icon has its tintable twin.
  for (const char* name : kInline) EXPECT_TRUE(named.count(name)) << name << ".svg is missing";
  for (const auto& name : named) {
    const auto file = kData / "Sprites" / "icons" / (name + ".svg");
    SDL_Surface* surface = Rasterise(file, 96);
    ASSERT_NE(surface, nullptr) << file << ": " << IMG_GetError();
    const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
    for (int i = 0; i < surface->w * surface->h; ++i) {
      const uint32_t p = pixels[i];
      // A fully transparent pixel shows no colour, so its channels don't matter.
      if ((p >> 24) == 0) continue;
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Neighbouring channels may differ by one for rounding: 200, 201, 200 passes, 200, 202, 200
      // fails.
      ASSERT_TRUE(std::abs(r - g) <= 1 && std::abs(g - b) <= 1) << file << " has a coloured pixel at " << i;
    }
    SDL_FreeSurface(surface);
  }
}

TEST(Icons, EveryPictureTheLayoutsNameExists) {
  // Captures the path between the quotes; an empty sprite value doesn't match.
  const std::regex sprite("\"sprite\"\\s*:\\s*\"([^\"]+)\"");
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::directory_iterator(kData / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(layout.begin(), layout.end(), sprite), end; it != end; ++it) named.insert((*it)[1]);
  }
  for (const auto& path : named) {
    if (path.starts_with("Sprites/icons/")) {
      SDL_Surface* surface = Rasterise(kData / path, 32);
      EXPECT_NE(surface, nullptr) << path << " is named by a layout but cannot be drawn";
      // SDL_FreeSurface accepts null, so a failed drawing doesn't stop the remaining paths.
      SDL_FreeSurface(surface);
    } else {
      EXPECT_TRUE(std::filesystem::exists(kData / path)) << path << " is named by a layout but missing";
    }
  }
}

}  // namespace
