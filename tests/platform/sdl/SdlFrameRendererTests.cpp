// Screenshots without a display: every widget kind on one page, written as PNG and read back.
// The picture stays in the build folder (widget-gallery.png) for a person to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/SdlFrameRenderer.h"

namespace vornak::sdl {
namespace {

using namespace engine;

// Adds a named child and sets its position and size. The anchors keep their defaults, so x and y
// are the offset of the child's centre from the parent's centre, with y growing upwards. The
// parent owns the element; the returned reference is for setting further fields.
template <typename T>
T& Place(Element& parent, const std::string& name, float x, float y, float w, float h) {
  T& element = parent.Add<T>(name);
  element.anchoredPosition = {x, y};
  element.sizeDelta = {w, h};
  return element;
}

// Anchors from corner to corner with a zero size delta make the label exactly as large as its
// parent, so the text stays centred whatever size the button has.
Label& Caption(Element& parent, const std::string& text, float size) {
  auto& label = parent.Add<Label>("Text");
  label.anchorMin = {0.0f, 0.0f};
  label.anchorMax = {1.0f, 1.0f};
  label.sizeDelta = {0.0f, 0.0f};
  label.SetText(text);
  label.fontSize = size;
  label.bold = true;
  label.align = TextAlign::Center;
  return label;
}

// One of everything the renderer draws, in the game's palette.
void BuildGallery(Element& root) {
  // The root stretches over the whole canvas, so the positions below are offsets from the canvas
  // centre.
  root.anchorMin = {0.0f, 0.0f};
  root.anchorMax = {1.0f, 1.0f};
  root.sizeDelta = {0.0f, 0.0f};
  root.background = palette::kPage;

  auto& title = Place<Label>(root, "Title", 0, 960, 1000, 140);
  title.SetText("<b>Vornak</b> <i>ruins</i> <color=#C4963C>gold</color>");
  title.fontSize = 80;
  title.align = TextAlign::Center;
  Place<Label>(root, "Polish", 0, 850, 1000, 80).SetText("Zażółć gęślą jaźń");
  Place<Label>(root, "Russian", 0, 780, 1000, 70).SetText("Уровень: 12 <sprite index=3>");
  Place<Label>(root, "Health", 0, 710, 1000, 70).SetText("HP: 1.5K/2.02K <sprite index=0>");
  auto& hp = Place<Slider>(root, "HpBar", 0, 650, 1000, 40);
  hp.fillColor = palette::kBlood;
  hp.trackColor = palette::kTrack;
  hp.SetValue(0.5f);
  auto& energy = Place<Slider>(root, "EnergyBar", 0, 600, 1000, 40);
  energy.fillColor = palette::kEnergy;
  energy.trackColor = palette::kTrack;
  energy.SetValue(0.2f);
  auto& wrapped = Place<Label>(root, "Wrapped", 0, 450, 1000, 220);
  wrapped.SetText(
      "A long line that wraps inside its rectangle, a forced<br>break, <size=30>small</size> text, "
      "<sprite index=1> gold and <sprite index=2> energy.");
  wrapped.fontSize = 40;
  wrapped.verticalAlign = VerticalAlign::Top;

  // The rows differ in the two states that change a button's look: held down, and not
  // interactable.
  const struct {
    const char* name;
    float x, y;
    Color background;
    bool pressed, interactable;
  } buttons[] = {{"Monsters", -255, 260, palette::kControl, false, true},
                 {"Pressed", 255, 260, palette::kControl, true, true},
                 {"Disabled", -255, 90, palette::kBloodDeep, false, false}};
  for (const auto& b : buttons) {
    auto& button = Place<Button>(root, b.name, b.x, b.y, 490, 150);
    button.background = b.background;
    // All three buttons get the pressed colour, but only the one with the pressed flag should show
    // it.
    button.pressedBackground = palette::kControlPressed;
    button.cornerRadius = 28;
    button.pressed = b.pressed;
    button.SetInteractable(b.interactable);
    Caption(button, b.name, 50);
  }
  auto& on = Place<Toggle>(root, "On", 150, 90, 180, 90);
  on.SetIsOnWithoutNotify(true);
  Place<Toggle>(root, "Off", 400, 90, 180, 90);

  auto& empty = Place<InputField>(root, "Empty", -255, -70, 490, 120);
  empty.background = palette::kControl;
  empty.cornerRadius = 24;
  empty.placeholder = "Heal at %";
  auto& typed = Place<InputField>(root, "Typed", 255, -70, 490, 120);
  typed.background = palette::kControl;
  typed.cornerRadius = 24;
  typed.SetTextWithoutNotify("42");
  typed.focused = true;

  auto& list = Place<ScrollArea>(root, "List", -255, -330, 490, 300);
  list.background = palette::kPanel;
  // The content is taller than the list (700 against 300) and sits 100 above its centre, so it
  // sticks out at both ends and has to be clipped.
  auto& content = Place<Element>(list, "Content", 0, 100, 490, 700);
  list.content = &content;
  for (int i = 0; i < 6; ++i) {
    // Row centres relative to the list are 400, 290, 180, 70, -40 and -150, while the list shows
    // -150 to 150. Rows 3 and 4 are whole, rows 2 and 5 are cut by an edge, and rows 0 and 1 are
    // out of sight.
    auto& row = Place<Label>(content, "Row" + std::to_string(i), 0, 300 - static_cast<float>(i) * 110, 470, 100);
    row.background = palette::kControl;
    row.cornerRadius = 16;
    row.SetText("Row " + std::to_string(i));
    row.align = TextAlign::Center;
  }
  // The file must stay absent: the first test below expects its name in the log and a placeholder
  // pixel at this element's centre. Moving the element means changing the pixel position there
  // too.
  Place<Image>(root, "Missing", 150, -330, 120, 120).SetSprite("Sprites/no-such-picture.png");
  const char* icons[] = {"heart", "coin", "energy", "star", "sword", "shield", "back", "gear", "anvil", "scroll"};
  const Color tints[] = {palette::kBlood, palette::kGold, palette::kEnergy, palette::kGold, palette::kGold};
  for (int i = 0; i < 10; ++i) {
    // Ten icons 90 wide at a step of 100 leave gaps of 10 and fill the row from -495 to 495.
    auto& tinted = Place<Image>(root, icons[i], -450 + static_cast<float>(i) * 100, -540, 90, 90);
    tinted.SetSprite(std::string("Sprites/icons/") + icons[i] + ".svg");
    // Five tints serve ten icons, so the list starts over at index 5: the shield gets the heart's
    // colour.
    tinted.tint = tints[i % 5];
    // The second row shows the numbered pictures with their tint left at the default.
    Place<Image>(root, std::to_string(i), -450 + static_cast<float>(i) * 100, -640, 90, 90)
        .SetSprite("Sprites/icons/" + std::to_string(i) + ".svg");
  }
  auto& closed = Place<Dropdown>(root, "Closed", -255, -770, 460, 110);
  closed.background = palette::kControl;
  closed.cornerRadius = 24;
  closed.SetOptions({"English", "Polski"});
  auto& open = Place<Dropdown>(root, "Open", 255, -770, 460, 110);
  open.background = palette::kControl;
  open.cornerRadius = 24;
  open.optionHeight = 90;
  open.SetOptions({"English", "Polski", "Русский"});
  open.SetValueWithoutNotify(1);
  open.SetExpanded(true);
  auto& typing = Place<Label>(root, "Typing", -255, -900, 490, 80);
  typing.SetText("A typewriter reveals");
  // Twelve characters, counting the space, are exactly "A typewriter", so the last word stays
  // hidden.
  typing.visibleCharacters = 12;
  auto& shrunk = Place<Label>(root, "Shrunk", -255, -1000, 490, 60);
  shrunk.SetText("Auto-size shrinks a long text");
  shrunk.autoSize = true;
  // With wrapping off, the text cannot break into lines, so the only way to fit the rectangle is a
  // smaller font.
  shrunk.wrap = false;
}

// One renderer draws all three sizes. The log check at the end depends on that, because it counts
// what this single renderer reports over three pictures that each contain the missing sprite.
TEST(SdlFrameRenderer, WritesThePageAsAPngOfTheAskedSize) {
  Element root("Gallery");
  BuildGallery(root);
  std::vector<std::string> log;
  SdlFrameRenderer renderer(VORNAK_SOURCE_DATA_DIR, [&](const std::string& line) { log.push_back(line); });
  const struct {
    const char* file;
    int width;
    int height;
  } cases[] = {{"widget-gallery.png", 1080, 2160},
               {"widget-gallery-small.png", 540, 1080},
               {"widget-gallery-wide.png", 900, 700}};
  for (const auto& c : cases) {
    // A picture left by an earlier run would let the checks pass even if nothing were written now.
    // Removing a file that does not exist is not an error.
    std::filesystem::remove(c.file);
    renderer.RenderToPng(root, c.file, c.width, c.height);
    SDL_Surface* png = IMG_Load(c.file);
    // ASSERT leaves the test here, so the size checks never read through a null surface.
    ASSERT_NE(png, nullptr) << c.file << ": " << IMG_GetError();
    EXPECT_EQ(png->w, c.width) << c.file;
    EXPECT_EQ(png->h, c.height) << c.file;
    SDL_FreeSurface(png);
  }
  // The missing picture is said once, however many screenshots show it.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("no-such-picture"), std::string::npos);

  // Read back at full size: the magenta placeholder where the missing picture is.
  SDL_Surface* png = IMG_Load("widget-gallery.png");
  ASSERT_NE(png, nullptr);
  // A loaded PNG can have various pixel layouts. Converting to ARGB8888 guarantees four bytes per
  // pixel in a known channel order, which the cast and the mask below rely on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  // At 1080 × 2160 one canvas unit is one pixel and the centre is (540, 1080). The image at (150,
  // -330) therefore has its centre in column 690 and row 1410, as rows count downwards. The pitch
  // is in bytes, so the row is found through a byte pointer before the cast to pixels.
  const auto* row = static_cast<const uint8_t*>(argb->pixels) + (1080 + 330) * argb->pitch;
  const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[540 + 150];
  // The mask drops the alpha byte and leaves only red, green and blue to compare.
  EXPECT_EQ(pixel & 0xFFFFFF, 0xFF00FFu);
  SDL_FreeSurface(argb);
}

TEST(SdlFrameRenderer, RefusesAnEmptyPictureAndAnUnwritablePath) {
  Element root("Root");
  SdlFrameRenderer renderer(VORNAK_SOURCE_DATA_DIR);
  // A zero width is reported as a bad argument, a file that cannot be written as a runtime error,
  // so callers can tell the two apart.
  EXPECT_THROW(renderer.RenderToPng(root, "empty.png", 0, 100), std::invalid_argument);
  EXPECT_THROW(renderer.RenderToPng(root, "/no/such/folder/shot.png", 100, 100), std::runtime_error);
}

}  // namespace
}  // namespace vornak::sdl
