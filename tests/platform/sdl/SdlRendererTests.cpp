// What the renderer puts on screen, read back pixel by pixel from a software surface: placement
// with the y flip and letterboxing, every widget kind, clipping, dimming and the drawing order.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/SdlRenderer.h"

namespace vornak::sdl {
namespace {

using namespace engine;

// Each test colour lives in a single channel and is far from the ground's 20, so a wrong element
// at a sampled pixel differs by much more than the tolerances.
constexpr Color kRed{200, 0, 0, 255};
constexpr Color kGreen{0, 200, 0, 255};
constexpr Color kBlue{0, 0, 200, 255};
constexpr Color kGround{20, 20, 20, 255};

// A full-canvas root with a plain ground, and a helper to place children by centre and size.
struct Scene {
  Element root{"Root"};
  Scene() {
    root.anchorMin = {0.0f, 0.0f};
    root.anchorMax = {1.0f, 1.0f};
    root.sizeDelta = {0.0f, 0.0f};
    root.background = kGround;
  }
  template <typename T>
  T& Add(Element& parent, float x, float y, float w, float h) {
    // The name comes from the number of children so far (E0, E1 and so on), which keeps siblings
    // added through this helper distinct.
    T& element = parent.Add<T>("E" + std::to_string(parent.Children().size()));
    element.anchoredPosition = {x, y};
    element.sizeDelta = {w, h};
    return element;
  }
  // Shorthand for children of the root, whose centre is the canvas centre.
  template <typename T>
  T& Add(float x, float y, float w, float h) {
    return Add<T>(root, x, y, w, h);
  }
};

// Draws into a surface of the given size and reads pixels back.
class Canvas {
 public:
  // The software renderer draws into the surface, so the surface must exist first. That holds
  // because surface_ is declared before renderer_, and members are initialised in the order of
  // their declaration.
  Canvas(int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
  // Teardown runs against the order of creation: the painter uses the SDL renderer, and the
  // renderer draws into the surface, so each must go before what it depends on.
  ~Canvas() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void Draw(const Element& root) {
    // The painter is made on the first draw and kept, so whatever it remembers between frames
    // lasts over several calls. The test that draws a missing picture twice and expects one log
    // line needs this.
    if (!painter_) {
      painter_ = std::make_unique<SdlRenderer>(renderer_, VORNAK_SOURCE_DATA_DIR, Fonts(),
                                               [this](const std::string& line) { log.push_back(line); });
    }
    painter_->Draw(root, surface_->w, surface_->h);
    // SDL may queue drawing commands. The flush carries them out, so the surface holds the
    // finished picture before a test reads it.
    SDL_RenderFlush(renderer_);
  }
  // Canvas units to the pixel of this surface, at scale 1 for a 1080 × 2160 surface.
  Color At(int x, int y) const {
    // The coordinates are not checked, so callers must stay inside the surface. The pitch counts
    // bytes and may include padding, hence the byte pointer for finding the row.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    // In ARGB8888 red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFFC80000 gives
    // {200, 0, 0}. Alpha is set to 255 instead of being read, as the comparisons use colour alone.
    return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel), 255};
  }
  // Pixel of a canvas point on a 1080 × 2160 surface.
  Color AtCanvas(float x, float y) const { return At(static_cast<int>(x + 540.0f), static_cast<int>(1080.0f - y)); }
  // Whether some pixel in the canvas rectangle (centre, size) is within `tolerance` of `color`.
  bool AnyNear(float cx, float cy, float w, float h, Color color, int tolerance = 40) const {
    // The canvas rectangle becomes pixel ranges with y flipped; the far ends are excluded. A 100 ×
    // 100 rectangle at the centre covers rows 1030 to 1129 and columns 490 to 589. Like At, this
    // needs a 1080 × 2160 surface to match canvas units.
    for (int y = static_cast<int>(1080.0f - cy - h / 2); y < static_cast<int>(1080.0f - cy + h / 2); ++y) {
      for (int x = static_cast<int>(cx + 540.0f - w / 2); x < static_cast<int>(cx + 540.0f + w / 2); ++x) {
        const Color c = At(x, y);
        // All three channels must be close at the same pixel. A larger tolerance also accepts the
        // blended edge pixels of glyphs, a small one asks for nearly the pure colour.
        if (std::abs(c.r - color.r) <= tolerance && std::abs(c.g - color.g) <= tolerance &&
            std::abs(c.b - color.b) <= tolerance) {
          return true;
        }
      }
    }
    return false;
  }
  std::vector<std::string> log;

 private:
  // One font cache serves every Canvas in the process. It is created on first use and outlives the
  // canvases, which are locals of the tests.
  static FontCache& Fonts() {
    static FontCache fonts;
    return fonts;
  }
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlRenderer> painter_;
};

// The default tolerance of 2 absorbs rounding in scaling and blending; alpha is not compared.
void ExpectColor(Color actual, Color expected, const std::string& where, int tolerance = 2) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST(SdlRenderer, PlacesElementsWithYUpwards) {
  Scene scene;
  scene.Add<Element>(0.0f, 500.0f, 200.0f, 100.0f).background = kRed;  // high on the canvas
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  // The centre is row 1080, so 500 units up is row 1080 - 500 = 580. Without the flip the element
  // would appear at row 1580, which is why its mirror image is checked as well.
  ExpectColor(canvas.At(540, 580), kRed, "the element, 500 units above the centre");
  ExpectColor(canvas.At(540, 1580), kGround, "its mirror image below the centre");
  ExpectColor(canvas.At(540 + 99, 580), kRed, "just inside its right edge");
  ExpectColor(canvas.At(540 + 101, 580), kGround, "just outside its right edge");
}

TEST(SdlRenderer, FitsTheCanvasWithBarsOnTheSpareSides) {
  Scene scene;
  // The scale is the smaller of 800 / 1080 and 800 / 2160, so height decides. The canvas becomes
  // 400 wide, which leaves a bar of 200 on each side; column 205 is just inside.
  Canvas wide(800, 800);  // canvas drawn 400 × 800 in the middle
  wide.Draw(scene.root);
  ExpectColor(wide.At(100, 400), palette::kLetterbox, "left bar");
  ExpectColor(wide.At(700, 400), palette::kLetterbox, "right bar");
  ExpectColor(wide.At(400, 400), kGround, "canvas");
  ExpectColor(wide.At(205, 10), kGround, "canvas near its left edge");

  // Here width decides: the scale is 540 / 1080 = 0.5, the canvas is 1080 high and (1400 - 1080) /
  // 2 = 160 remains above and below.
  Canvas tall(540, 1400);  // canvas drawn 540 × 1080, 160 pixels from the top
  tall.Draw(scene.root);
  ExpectColor(tall.At(270, 100), palette::kLetterbox, "top bar");
  ExpectColor(tall.At(270, 1300), palette::kLetterbox, "bottom bar");
  ExpectColor(tall.At(270, 170), kGround, "canvas near its top");
}

TEST(SdlRenderer, DrawsChildrenOverParentsAndLaterSiblingsOnTop) {
  Scene scene;
  auto& parent = scene.Add<Element>(0.0f, 0.0f, 400.0f, 400.0f);
  parent.background = kRed;
  parent.Add<Element>("Child").background = kGreen;  // 100 × 100 in the parent's middle
  // The blue box covers x from 100 to 200, wholly inside the parent's -200 to 200, so blue at x =
  // 150 shows that the sibling added later wins.
  scene.Add<Element>(150.0f, 0.0f, 100.0f, 100.0f).background = kBlue;
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  ExpectColor(canvas.AtCanvas(0.0f, 0.0f), kGreen, "child over parent");
  ExpectColor(canvas.AtCanvas(-150.0f, 0.0f), kRed, "parent around its child");
  ExpectColor(canvas.AtCanvas(150.0f, 0.0f), kBlue, "later sibling over the parent");
}

TEST(SdlRenderer, SkipsHiddenElementsAndTheirChildren) {
  Scene scene;
  auto& hidden = scene.Add<Element>(0.0f, 0.0f, 400.0f, 400.0f);
  hidden.background = kRed;
  // The child itself stays active; only its parent is switched off. Green at the centre would mean
  // that the child was still visited.
  hidden.Add<Element>("Child").background = kGreen;
  hidden.SetActive(false);
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  ExpectColor(canvas.AtCanvas(0.0f, 0.0f), kGround, "hidden parent and child");
  ExpectColor(canvas.AtCanvas(150.0f, 150.0f), kGround, "hidden parent");
}

TEST(SdlRenderer, RoundsCorners) {
  Scene scene;
  auto& box = scene.Add<Element>(0.0f, 0.0f, 400.0f, 200.0f);
  box.background = kRed;
  box.cornerRadius = 60.0f;
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  // With a radius of 60 the corner's circle is centred at (-140, 40). The point (-198, 98) is
  // about 82 away from it and so cut off, while (-160, 60) is about 28 away and stays filled.
  ExpectColor(canvas.AtCanvas(-198.0f, 98.0f), kGround, "the corner is cut");
  ExpectColor(canvas.AtCanvas(-198.0f, 0.0f), kRed, "the straight edge is kept");
  ExpectColor(canvas.AtCanvas(-160.0f, 60.0f), kRed, "inside the curve");
}

TEST(SdlRenderer, FillsBarsByTheirDrawnValue) {
  // Besides plain values, the cases cover what must not spill out of the bar: 1.7 draws as full,
  // and both -0.3 and NaN draw as empty.
  const struct {
    float value;
    float filledUpTo;  // share of the width; the rest shows the track
  } cases[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {-0.3f, 0.0f}, {std::nanf(""), 0.0f}};
  for (const auto& c : cases) {
    Scene scene;
    auto& bar = scene.Add<Slider>(0.0f, 0.0f, 1000.0f, 40.0f);
    bar.fillColor = kRed;
    bar.trackColor = kBlue;
    bar.SetValue(c.value);
    Canvas canvas(1080, 2160);
    canvas.Draw(scene.root);
    // The sample points keep clear of each fill's edge, so antialiasing or rounding there cannot
    // decide the result. A share of 0.1 is x = -400 on the 1000 wide bar.
    for (float share : {0.1f, 0.4f, 0.6f, 0.9f}) {
      const float x = -500.0f + share * 1000.0f;
      ExpectColor(canvas.AtCanvas(x, 0.0f), share < c.filledUpTo ? kRed : kBlue,
                  "value " + std::to_string(c.value) + " at " + std::to_string(share));
    }
  }
}

TEST(SdlRenderer, PutsTheToggleKnobOnTheSideOfItsState) {
  for (bool on : {false, true}) {
    Scene scene;
    auto& toggle = scene.Add<Toggle>(0.0f, 0.0f, 180.0f, 90.0f);
    toggle.onColor = kGreen;
    toggle.offColor = kBlue;
    toggle.SetIsOnWithoutNotify(on);
    Canvas canvas(1080, 2160);
    canvas.Draw(scene.root);
    const Color track = on ? kGreen : kBlue;
    // The track is 180 wide, so ±45 is the middle of its right or left half: the knob should cover
    // one of them and leave the other in the track's colour.
    ExpectColor(canvas.AtCanvas(on ? 45.0f : -45.0f, 0.0f), palette::kParchment, "knob, on = " + std::to_string(on));
    ExpectColor(canvas.AtCanvas(on ? -45.0f : 45.0f, 0.0f), track, "track, on = " + std::to_string(on));
  }
}

TEST(SdlRenderer, ShowsButtonStates) {
  Scene scene;
  auto& normal = scene.Add<Button>(-300.0f, 0.0f, 200.0f, 200.0f);
  normal.background = kRed;
  normal.pressedBackground = kGreen;
  auto& pressed = scene.Add<Button>(0.0f, 0.0f, 200.0f, 200.0f);
  pressed.background = kRed;
  pressed.pressedBackground = kGreen;
  pressed.pressed = true;
  auto& disabled = scene.Add<Button>(300.0f, 0.0f, 200.0f, 200.0f);
  disabled.background = kRed;
  disabled.Add<Element>("Child").background = kBlue;  // 100 × 100 in the middle
  disabled.SetInteractable(false);
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  // Sampling at y = 90 is still inside the buttons but above the child, which reaches only to y =
  // 50, so the button's own background is what gets compared.
  ExpectColor(canvas.AtCanvas(-300.0f, 90.0f), kRed, "normal");
  ExpectColor(canvas.AtCanvas(0.0f, 90.0f), kGreen, "pressed");
  // Dimmed: red at 45 % over the ground, the child too.
  const auto blend = [](uint8_t over, uint8_t under) {
    return static_cast<uint8_t>(over * SdlRenderer::kDimmedOpacity + under * (1.0f - SdlRenderer::kDimmedOpacity));
  };
  // With an opacity of 0.45 red becomes 200 × 0.45 + 20 × 0.55 = 101, and the other channels
  // become 20 × 0.55 = 11.
  ExpectColor(canvas.AtCanvas(300.0f, 90.0f), {blend(200, 20), blend(0, 20), blend(0, 20), 255}, "disabled", 4);
  const Color child = canvas.AtCanvas(300.0f, 0.0f);
  // The bounds are loose on purpose of the check: undimmed blue would be 200, while blue blended
  // over the dimmed button comes to about 200 × 0.45 + 11 × 0.55 = 96.
  EXPECT_LT(child.b, 150) << "the disabled button's child is dimmed too";
  EXPECT_GT(child.b, 60) << "but still drawn";
}

TEST(SdlRenderer, ClipsScrollAreaContentToTheArea) {
  Scene scene;
  auto& area = scene.Add<ScrollArea>(0.0f, 0.0f, 400.0f, 200.0f);
  // The content is 600 high in an area of 200, so it would reach y = ±300 without clipping, but
  // may show only up to ±100.
  auto& content = scene.Add<Element>(area, 0.0f, 0.0f, 300.0f, 600.0f);
  content.background = kRed;
  // A nested area narrower than the outer one: both clips apply.
  auto& inner = scene.Add<ScrollArea>(content, 0.0f, 0.0f, 600.0f, 100.0f);
  // This child is larger than both areas. The outer one limits it to x = ±200 and the inner one to
  // y = ±50, so what remains is the overlap of the two clips.
  scene.Add<Element>(inner, 0.0f, 0.0f, 800.0f, 800.0f).background = kGreen;
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  ExpectColor(canvas.AtCanvas(0.0f, 80.0f), kRed, "content inside the area");
  ExpectColor(canvas.AtCanvas(0.0f, 150.0f), kGround, "content above the area");
  ExpectColor(canvas.AtCanvas(0.0f, -150.0f), kGround, "content below the area");
  ExpectColor(canvas.AtCanvas(0.0f, 0.0f), kGreen, "nested content inside both");
  // x = 250 is within the inner area's half width of 300 but beyond the outer one's 200. It turns
  // green if the inner clip replaces the outer one instead of being combined with it.
  ExpectColor(canvas.AtCanvas(250.0f, 0.0f), kGround, "nested content outside the outer area");
  ExpectColor(canvas.AtCanvas(0.0f, 70.0f), kRed, "nested content outside the inner area");
}

TEST(SdlRenderer, DrawsAnOpenDropdownListOverEverything) {
  Scene scene;
  auto& dropdown = scene.Add<Dropdown>(0.0f, 0.0f, 400.0f, 100.0f);
  dropdown.SetOptions({"One", "Two", "Three"});
  dropdown.optionHeight = 100.0f;
  dropdown.SetValueWithoutNotify(1);
  dropdown.SetExpanded(true);
  // This box covers y from -350 to -50, the same span as the open list, and comes later in the
  // tree. The list can only win if it is drawn after the normal pass over the elements.
  scene.Add<Element>(0.0f, -200.0f, 600.0f, 300.0f).background = kRed;  // drawn later, under the list
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  // Rows right under the caption, as tall as optionHeight: the second is the chosen one.
  ExpectColor(canvas.AtCanvas(150.0f, -100.0f), palette::kPanel, "first option");
  // The caption ends at y = -50, so rows 100 high have their centres at -100, -200 and -300; index
  // 1 is the middle one.
  ExpectColor(canvas.AtCanvas(150.0f, -200.0f), palette::kControlPressed, "chosen option");
  ExpectColor(canvas.AtCanvas(150.0f, -300.0f), palette::kPanel, "third option");
  // x = 250 is past the list's edge at 200 but within the red box's 300, which proves that the box
  // was really drawn.
  ExpectColor(canvas.AtCanvas(250.0f, -200.0f), kRed, "the later element beside the list");
  ExpectColor(canvas.AtCanvas(0.0f, -400.0f), kGround, "nothing under the last option");
}

TEST(SdlRenderer, MarksAMissingPictureAndLogsItOnce) {
  Scene scene;
  scene.Add<Image>(0.0f, 0.0f, 100.0f, 100.0f).SetSprite("Sprites/no-such-picture.png");
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  // The second draw goes through the same painter, so a message repeated every frame would show up
  // as a second log line.
  canvas.Draw(scene.root);
  ExpectColor(canvas.AtCanvas(0.0f, 0.0f), palette::kMissing, "placeholder");
  ASSERT_EQ(canvas.log.size(), 1u);
  EXPECT_NE(canvas.log[0].find("Sprites/no-such-picture.png"), std::string::npos);
}

TEST(SdlRenderer, TintsWhiteIcons) {
  Scene scene;
  auto& image = scene.Add<Image>(0.0f, 0.0f, 200.0f, 200.0f);
  image.SetSprite("Sprites/icons/coin.svg");
  image.tint = kBlue;
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  // The coin's face is white: tinted, it is the tint.
  ExpectColor(canvas.AtCanvas(-40.0f, 0.0f), kBlue, "coin face", 8);
  // An empty log confirms that the icon was found and the colour does not come from a failed load.
  EXPECT_TRUE(canvas.log.empty());
}

TEST(SdlRenderer, KeepsAPictureInProportionUnlessToldNot) {
  for (bool preserve : {true, false}) {
    Scene scene;
    // Kept in proportion, the square picture is 200 wide and ends at x = -100, so x = -150 shows
    // the ground. Stretched, it is 600 wide and the same point lies a quarter of the way across
    // it.
    auto& image = scene.Add<Image>(0.0f, 0.0f, 600.0f, 200.0f);  // a square picture in a wide box
    image.SetSprite("Sprites/icons/scroll.svg");
    image.tint = kRed;
    image.preserveAspect = preserve;
    Canvas canvas(1080, 2160);
    canvas.Draw(scene.root);
    // 150 units left of the centre: the stretched scroll's white body, but beyond a square fit.
    ExpectColor(canvas.AtCanvas(-150.0f, -40.0f), preserve ? kGround : kRed, "preserve = " + std::to_string(preserve));
  }
}

TEST(SdlRenderer, RevealsOnlyATypewritersPrefix) {
  // A negative count shows the whole text, 0 shows none, and 4 shows exactly the first word.
  const struct {
    int visible;
    bool leftHalf;
    bool rightHalf;
  } cases[] = {{-1, true, true}, {0, false, false}, {4, true, false}};
  for (const auto& c : cases) {
    Scene scene;
    auto& label = scene.Add<Label>(0.0f, 0.0f, 1000.0f, 100.0f);
    label.SetText("WWWW WWWW");
    label.color = kGreen;
    label.fontSize = 60.0f;
    // Centring matters here: the revealed prefix must keep its place within the full line. If the
    // four letters were laid out alone, they would be centred and reach into the right half too.
    label.align = TextAlign::Center;
    label.visibleCharacters = c.visible;
    Canvas canvas(1080, 2160);
    canvas.Draw(scene.root);
    // The two rectangles cover x from -490 to -10 and from 10 to 490, leaving out a narrow strip
    // around the space between the words.
    EXPECT_EQ(canvas.AnyNear(-250.0f, 0.0f, 480.0f, 100.0f, kGreen), c.leftHalf) << c.visible;
    EXPECT_EQ(canvas.AnyNear(250.0f, 0.0f, 480.0f, 100.0f, kGreen), c.rightHalf) << c.visible;
  }
}

TEST(SdlRenderer, DrawsTextInEveryScriptAndInlineIcons) {
  // Polish letters, Cyrillic, and the bold and italic styles each get a scene of their own, so one
  // that draws nothing cannot hide behind another.
  const char* texts[] = {"Zażółć gęślą jaźń", "Уровень", "<b>Gold</b>", "<i>Ruins</i>"};
  for (const char* text : texts) {
    Scene scene;
    auto& label = scene.Add<Label>(0.0f, 0.0f, 1000.0f, 100.0f);
    label.SetText(text);
    label.color = kGreen;
    Canvas canvas(1080, 2160);
    canvas.Draw(scene.root);
    // The low tolerance asks for at least one almost pure green pixel, not just a faint edge.
    EXPECT_TRUE(canvas.AnyNear(0.0f, 0.0f, 1000.0f, 100.0f, kGreen, 10)) << text;
  }
  Scene scene;
  auto& label = scene.Add<Label>(0.0f, 0.0f, 1000.0f, 100.0f);
  label.SetText("<sprite index=0>");
  // Green is set to show that the text colour does not tint an inline icon; the last check expects
  // no green pixel at all.
  label.color = kGreen;
  label.align = TextAlign::Center;
  Canvas canvas(1080, 2160);
  canvas.Draw(scene.root);
  // Icon 0 is the red heart, in its own colours.
  EXPECT_TRUE(canvas.AnyNear(0.0f, 0.0f, 100.0f, 100.0f, palette::kBlood, 12));
  EXPECT_FALSE(canvas.AnyNear(0.0f, 0.0f, 1000.0f, 100.0f, kGreen, 10));
}

TEST(SdlRenderer, ShowsAFieldsTextOrPlaceholderAndTheCaretWhenFocused) {
  // The placeholder and typed text are told apart by colour, and the caret by gold. Focus alone
  // must not hide the placeholder, as the last case checks.
  const struct {
    const char* text;
    bool focused;
    Color expectedText;
    bool caret;
  } cases[] = {{"", false, palette::kAsh, false},
               {"42", false, palette::kParchment, false},
               {"42", true, palette::kParchment, true},
               {"", true, palette::kAsh, true}};
  for (const auto& c : cases) {
    Scene scene;
    auto& field = scene.Add<InputField>(0.0f, 0.0f, 600.0f, 120.0f);
    field.background = kBlue;
    field.placeholder = "Heal at";
    field.SetTextWithoutNotify(c.text);
    field.focused = c.focused;
    Canvas canvas(1080, 2160);
    canvas.Draw(scene.root);
    const std::string where = std::string("'") + c.text + "' focused " + std::to_string(c.focused);
    // The searched rectangle lies inside the 600 × 120 field, so nothing outside it can supply a
    // match.
    EXPECT_TRUE(canvas.AnyNear(0.0f, 0.0f, 560.0f, 100.0f, c.expectedText, 6)) << where;
    // Comparing with the flag checks both directions: gold must be present with focus and absent
    // without it.
    EXPECT_EQ(canvas.AnyNear(0.0f, 0.0f, 560.0f, 100.0f, palette::kGold, 6), c.caret) << where;
  }
}

}  // namespace
}  // namespace vornak::sdl
