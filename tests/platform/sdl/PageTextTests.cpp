// Every label of every page and popup, in every language, at the two phone sizes, laid out with
// the game's own fonts: no word is cut inside and no text leaves its box. The pages are visited
// by the gallery's tour (tools/gallery/tour.vks); each of its screenshots checks the tree instead.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/MainScene.h"
#include "engine/FrameRenderer.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayoutLoader.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/TextPainter.h"
#include "services/Localisation.h"
#include "support/TestScene.h"

namespace vornak::sdl {
namespace {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Stands in for the screenshot renderer: at each "screenshot" of the tour it lays out every label
// on screen and notes what does not fit.
class LabelChecker final : public engine::FrameRenderer {
 public:
  LabelChecker(FontCache& fonts, std::string language) : fonts_(fonts), language_(std::move(language)) {}

  void RenderToPng(engine::Element& root, const std::filesystem::path& file, int width, int height) override {
    ++shots_;
    const float scale = std::min(static_cast<float>(width) / engine::kCanvas.width,
                                 static_cast<float>(height) / engine::kCanvas.height);
    where_ = language_ + " " + std::to_string(width) + "x" + std::to_string(height) + " " + file.stem().string();
    Visit(root, scale);
  }

  const std::vector<std::string>& Problems() const { return problems_; }
  int Shots() const { return shots_; }

 private:
  void Visit(const engine::Element& element, float scale) {
    if (!element.ActiveSelf()) return;
    if (const auto* label = dynamic_cast<const engine::Label*>(&element)) Check(*label, scale);
    for (const auto& child : element.Children()) Visit(*child, scale);
  }

  void Check(const engine::Label& label, float scale) {
    if (label.Text().empty() || !Overlaps(label.CanvasRect(engine::kCanvas), engine::kCanvas)) return;
    const engine::Vec2 units = TextPainter::UnitSize(label);
    if (units.x <= 0.0f || units.y <= 0.0f) return;
    const TextPainter::Paragraph paragraph = TextPainter::LabelParagraph(label);
    const TextBlock block = TextPainter::LayOut(paragraph, units, fonts_);
    auto note = [&](const std::string& why) {
      problems_.push_back(where_ + " " + label.Path() + ": " + why + " in \"" + label.Text() + "\"");
    };
    if (block.brokeWord) note("a word is cut inside");
    if (static_cast<float>(block.width) > units.x + 0.5f) {
      note("text " + std::to_string(block.width) + " wide in a box of " + std::to_string(units.x));
    }
    if (static_cast<float>(block.height) > units.y + 0.5f) {
      note("text " + std::to_string(block.height) + " tall in a box of " + std::to_string(units.y));
    }
    // At this window's pixel sizes a run may come out a little wider than its layout; the painter
    // narrows it to its laid-out width (so it stays in the box), which must not show.
    const float pixelsPerUnit = scale * std::abs(label.CanvasScale().y);
    for (const TextPiece& piece : block.pieces) {
      if (piece.sprite >= 0 || piece.text.find_first_not_of(' ') == std::string::npos) continue;
      TextStyle style = piece.style;
      style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.pixelSize) * pixelsPerUnit)));
      const float natural = static_cast<float>(fonts_.Width(style, piece.text));
      const float laidOut = static_cast<float>(piece.width) * pixelsPerUnit;
      if (natural > laidOut * 1.06f + 2.0f) {
        note("a run " + std::to_string(natural) + " px wide squeezed into " + std::to_string(laidOut) + " px");
      }
    }
  }

  FontCache& fonts_;
  std::string language_;
  std::string where_;
  std::vector<std::string> problems_;
  int shots_ = 0;
};

std::string Tour(const std::string& language, int width, int height) {
  std::ifstream in(std::filesystem::path(VORNAK_SOURCE_DIR) / "tools" / "gallery" / "tour.vks");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fill = [&](const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  };
  fill("{LANG}", language);
  fill("{OUT}", "tour");
  fill("{W}", std::to_string(width));
  fill("{H}", std::to_string(height));
  return text;
}

// The tour's screenshot lines: each must have reached the checker.
int Screenshots(const std::string& tour) {
  int count = 0;
  std::istringstream lines(tour);
  for (std::string line; std::getline(lines, line);) count += line.rfind("screenshot ", 0) == 0 ? 1 : 0;
  return count;
}

TEST(PageText, EveryLabelFitsItsBoxInEveryLanguageAtBothSizes) {
  FontCache fonts;
  std::vector<std::string> problems;
  for (const std::string& language : Localisation::LanguageNames()) {
    for (const auto& [width, height] : {std::pair{540, 1080}, std::pair{720, 1440}}) {
      LabelChecker checker(fonts, language);
      test::TempDir dir;
      MainSceneOptions options = test::TestOptions(dir.path());
      options.frameRenderer = &checker;
      // The gallery's seed and clock (tools/gallery.sh): the tour meets the same fights and upgrades.
      options.seed = 7;
      options.virtualClockStart = *engine::DateTime::Parse("2026-05-01 09:00:00");
      MainScene scene(options);
      scene.Load();
      std::ostringstream out;
      Console console(scene, out);
      std::istringstream script(Tour(language, width, height));
      EXPECT_EQ(console.Run(script), 0) << language << ": the tour failed:\n" << out.str();
      EXPECT_EQ(checker.Shots(), Screenshots(Tour(language, width, height))) << language;
      problems.insert(problems.end(), checker.Problems().begin(), checker.Problems().end());
    }
  }
  std::string list;
  for (size_t i = 0; i < problems.size() && i < 80; ++i) list += problems[i] + "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " labels do not fit:\n" << list;
}

// The monster row's columns hold the longest compact numbers at their own size, side by side.
TEST(PageText, MonsterRowColumnsHoldTheLongestNumbersUnshrunk) {
  FontCache fonts;
  const auto rows = engine::LayoutLoader::FromFile(std::string(VORNAK_SOURCE_DATA_DIR) + "/scenes/MonstersGUI.json");
  engine::Element parent("List");
  engine::Element& row = rows.Instantiate("MonsterRow", parent);
  const std::pair<const char*, const char*> texts[] = {{"Name", "Great Owl of the Shattered Spire"},
                                                       {"Level", "Level: 99999"},
                                                       {"Hp", "HP: 999.99P"},
                                                       {"Attack", "ATK: 999.99P"},
                                                       {"Defence", "DEF: 999.99P"}};
  float previousRight = -1e9f;
  for (const auto& [name, text] : texts) {
    auto& label = row.Get<engine::Label>(name);
    label.SetText(text);
    const TextBlock block =
        TextPainter::LayOut(TextPainter::LabelParagraph(label), TextPainter::UnitSize(label), fonts);
    ASSERT_FALSE(block.pieces.empty()) << name;
    EXPECT_EQ(block.pieces.front().style.pixelSize, std::lround(label.fontSize)) << name << " shrinks";
    EXPECT_LE(static_cast<float>(block.width), TextPainter::UnitSize(label).x) << name;
    EXPECT_EQ(block.height, fonts.Metrics(block.pieces.front().style).lineSkip) << name << " takes one line";
    // The three numbers stand in a row without touching.
    if (std::string_view(name) == "Hp" || std::string_view(name) == "Attack" || std::string_view(name) == "Defence") {
      const engine::Rect rect = label.LayoutRect(engine::kCanvas);
      EXPECT_GE(rect.x, previousRight) << name;
      previousRight = rect.x + static_cast<float>(block.width);
    }
  }
}

}  // namespace
}  // namespace vornak::sdl
