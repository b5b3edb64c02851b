/*
 * Paints a widget tree by walking it recursively, turning each element's canvas rectangle into
 * whole pixels and choosing the drawing routine by its dynamic type. Draw and DrawArea are the two
 * entry points: both set transform_ first, which the helpers rely on, and reset the clip stack,
 * the list of open dropdowns and the opacity. DrawElement then changes that shared state on the
 * way down and restores it on the way up. Dropdowns found open are only collected during the walk
 * and get their option lists afterwards, so later elements cannot cover them.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "platform/sdl/Palette.h"

namespace vornak::sdl {

namespace {

// Controls that draw their own text size it from their height, as a phone UI does.
constexpr float kControlTextShare = 0.42f;
// The cap takes over above a height of about 114 units: a control 100 high gets text of 42, one
// 120 high would get 50.4 and is held at 48.
constexpr float kControlMaxText = 48.0f;
constexpr float kControlPadding = 28.0f;  // layout units between a control's edge and its text

// Text in a scaled subtree (a popup growing in) grows with it.
float ScaleFactor(const engine::Element& element) { return std::abs(element.CanvasScale().y); }

engine::Vec2 UnitSize(const engine::Element& element) { return TextPainter::UnitSize(element); }

// Text that a control draws itself: one line, as it is (no tags), shrunk when it is too long.
TextPainter::Paragraph ControlText(std::string text, float size, engine::Color color) {
  TextPainter::Paragraph paragraph;
  paragraph.text = std::move(text);
  paragraph.rich = false;
  paragraph.fontSize = size;
  paragraph.color = color;
  paragraph.wrap = false;
  paragraph.autoSize = true;
  return paragraph;
}

// Rectangles that do not meet give a size of 0, never a negative one: spans 0 to 4 and 10 to 20
// give left 10, right 4 and so width 0. PushClip relies on this to recognise an empty clip.
SnappedRect Intersect(const SnappedRect& a, const SnappedRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Negative margins enlarge the rectangle, which the focus frame and the option list's border use.
// Margins larger than the box leave a size of 0.
SnappedRect Inset(const SnappedRect& r, int left, int top, int right, int bottom) {
  return {r.x + left, r.y + top, std::max(0, r.w - left - right), std::max(0, r.h - top - bottom)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path dataDir, FontCache& fonts, LogSink log)
    : renderer_(renderer),
      log_(std::move(log)),
      pictures_(renderer, std::move(dataDir),
                [this](const std::string& line) {
                  // log_ is read at each call, so a sink given later through SetLog also receives
                  // the picture cache's lines. The captured pointer ties the cache to this very
                  // object.
                  if (log_) log_(line);
                }),
      shapes_(renderer),
      text_(renderer, fonts, pictures_, shapes_) {}

// Small lengths can round to 0 at a low scale, which is why callers that need a visible line put a
// minimum around the result.
int SdlRenderer::Pixels(float units) const { return static_cast<int>(std::lround(units * transform_->Scale())); }

void SdlRenderer::ApplyClip() {
  const SnappedRect& c = clips_.back();
  const SDL_Rect rect{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &rect);
}

// Each stack entry is already cut down to the one below it, so the top alone is the full clip in
// force. Call PopClip only after a true result; after false it would remove somebody else's entry.
bool SdlRenderer::PushClip(const SnappedRect& box) {
  const SnappedRect clip = clips_.empty() ? box : Intersect(clips_.back(), box);
  // SDL takes an empty clip rectangle as no clipping at all, so an empty one is never set.
  if (clip.Empty()) return false;
  clips_.push_back(clip);
  ApplyClip();
  return true;
}

// SDL keeps a single clip rectangle, so the enclosing one has to be set again when an inner one
// ends.
void SdlRenderer::PopClip() {
  clips_.pop_back();
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    ApplyClip();
  }
}

void SdlRenderer::Draw(const engine::Element& root, int pixelWidth, int pixelHeight, const engine::Rect& canvas) {
  transform_.emplace(canvas, pixelWidth, pixelHeight);
  clips_.clear();
  openLists_.clear();
  shapes_.SetOpacity(1.0f);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The clear colours the whole output, bars included; the canvas area is then filled separately
  // below.
  SDL_SetRenderDrawColor(renderer_, palette::kLetterbox.r, palette::kLetterbox.g, palette::kLetterbox.b, 255);
  SDL_RenderClear(renderer_);

  // Pages sliding in and out lie beyond the canvas; the bars stay clean.
  const SnappedRect screen = SnappedRect::From(transform_->CanvasPixels());
  if (PushClip(screen)) {
    shapes_.FillRect(screen, palette::kNight);
    DrawElement(root);
    for (const engine::Dropdown* dropdown : openLists_) DrawOptionList(*dropdown);
    PopClip();
  }
  // Sweeping happens even if the canvas had no visible pixels, so the caches' notion of a frame
  // advances with each full draw.
  pictures_.Sweep();
  text_.Sweep();
}

// There is no clear here: the output must still hold the previous picture, since only pixels
// within the clip are replaced.
SDL_Rect SdlRenderer::DrawArea(const engine::Element& root, int pixelWidth, int pixelHeight, const engine::Rect& area,
                               const engine::Rect& canvas) {
  transform_.emplace(canvas, pixelWidth, pixelHeight);
  clips_.clear();
  openLists_.clear();
  shapes_.SetOpacity(1.0f);
  const SnappedRect screen = SnappedRect::From(transform_->CanvasPixels());
  // A pixel more on every side: anti-aliased edges and rounding reach just past a rectangle.
  SnappedRect changed = Snap(area);
  // Widened by 2 pixels on each side: a 10x10 box at (5, 5) becomes 14x14 at (3, 3).
  changed = {changed.x - 2, changed.y - 2, changed.w + 4, changed.h + 4};
  SDL_Rect touched{0, 0, 0, 0};
  // If only the second push fails, the canvas clip is left on the stack; the clear further down
  // removes it, so no PopClip is needed on either path.
  if (PushClip(screen) && PushClip(changed)) {
    const SnappedRect& clip = clips_.back();
    touched = {clip.x, clip.y, clip.w, clip.h};
    partial_ = true;
    // The fill names the whole canvas, but the clip confines it to the changed area, where the old
    // pixels must go before see-through elements are drawn again.
    shapes_.FillRect(screen, palette::kNight);
    DrawElement(root);
    for (const engine::Dropdown* dropdown : openLists_) DrawOptionList(*dropdown);
    partial_ = false;
  }
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // No sweep: what lies outside was not drawn this time, yet it is still on screen.
  return touched;
}

void SdlRenderer::DrawElement(const engine::Element& element) {
  // An inactive element hides its whole subtree, as its children are reached only from here.
  if (!element.ActiveSelf()) return;
  const SnappedRect box = Snap(element.CanvasRect(transform_->Canvas()));
  // Kept so that each way out can restore it. Dimming multiplies, so a disabled button inside
  // another is drawn at 0.45 * 0.45, about 0.2.
  const float opacity = shapes_.Opacity();
  const auto* button = dynamic_cast<const engine::Button*>(&element);
  if (button && !button->Interactable()) shapes_.SetOpacity(opacity * kDimmedOpacity);
  // Scroll areas are exempt because they clip their children: their own branch below fails to push
  // a clip and drops the whole subtree, while other elements may have children outside their own
  // box.
  if (partial_ && Intersect(clips_.back(), box).Empty() && !dynamic_cast<const engine::ScrollArea*>(&element)) {
    // Outside the area being redrawn: only its children may reach into it.
    for (const auto& child : element.Children()) DrawElement(*child);
    shapes_.SetOpacity(opacity);
    return;
  }

  std::optional<engine::Color> background = element.background;
  if (button && button->pressed && button->pressedBackground) background = button->pressedBackground;
  // A see-through ground would let the rim's gold through: such a control gets the outer frame.
  const bool rim = element.focusFrame && background && background->a == 255;
  if (rim) {
    // The focus frame: a gold rim inside the control's own shape, under its content.
    const int ring = std::max(2, Pixels(kFocusFrameWidth));
    const int radius = Pixels(element.cornerRadius);
    shapes_.FillRoundedRect(box, radius, palette::kGold);
    // Reducing the radius by the ring keeps the rim evenly wide round the corners: radius 20 with
    // ring 8 leaves 12 inside. A ring wider than the radius gives square inner corners.
    shapes_.FillRoundedRect(Inset(box, ring, ring, ring, ring), std::max(0, radius - ring), *background);
  } else if (background) {
    shapes_.FillRoundedRect(box, Pixels(element.cornerRadius), *background);
  }

  bool clipped = false;
  if (const auto* label = dynamic_cast<const engine::Label*>(&element)) {
    if (!box.Empty()) {
      const TextPainter::Paragraph paragraph = TextPainter::LabelParagraph(*label);
      text_.Draw(label, 0, paragraph, box, UnitSize(*label), transform_->Scale() * ScaleFactor(*label),
                 label->visibleCharacters);
    }
  } else if (const auto* image = dynamic_cast<const engine::Image*>(&element)) {
    DrawImage(*image, box);
  } else if (const auto* slider = dynamic_cast<const engine::Slider*>(&element)) {
    DrawSlider(*slider, box);
  } else if (const auto* toggle = dynamic_cast<const engine::Toggle*>(&element)) {
    DrawToggle(*toggle, box);
  } else if (const auto* dropdown = dynamic_cast<const engine::Dropdown*>(&element)) {
    DrawDropdown(*dropdown, box);
    // The pointer is used after the walk, so the tree must not change during a draw.
    if (dropdown->Expanded()) openLists_.push_back(dropdown);
  } else if (const auto* field = dynamic_cast<const engine::InputField*>(&element)) {
    DrawInputField(*field, box);
  } else if (dynamic_cast<const engine::ScrollArea*>(&element)) {
    if (!PushClip(box)) {
      shapes_.SetOpacity(opacity);
      return;  // nothing of the content can show
    }
    clipped = true;
  }

  for (const auto& child : element.Children()) DrawElement(*child);
  // The clip goes before the focus frame is drawn, because that frame lies outside the box and
  // would be cut away.
  if (clipped) PopClip();
  // Restored before the frame as well, so the frame round a disabled button is not dimmed with its
  // content.
  shapes_.SetOpacity(opacity);
  // A control that draws no ground of its own (a toggle, a field) has the frame around it.
  if (element.focusFrame && !rim) DrawFocusFrame(box);
}

void SdlRenderer::DrawFocusFrame(const SnappedRect& box) {
  if (box.Empty()) return;
  const int ring = std::max(2, Pixels(kFocusFrameWidth));
  const int gap = std::max(1, Pixels(kFocusFrameGap));
  // Just outside the control, with a dark line between that keeps it clear on gold controls.
  Outline(Inset(box, -gap - ring, -gap - ring, -gap - ring, -gap - ring), ring, palette::kGold);
  Outline(Inset(box, -gap, -gap, -gap, -gap), gap, palette::kNight);
}

// The side strips stop short of the top and bottom ones, so no corner is painted twice, which
// would show with a see-through colour. A 20x10 box with width 2 has sides 6 high.
void SdlRenderer::Outline(const SnappedRect& r, int width, engine::Color color) {
  shapes_.FillRect({r.x, r.y, r.w, width}, color);
  shapes_.FillRect({r.x, r.y + r.h - width, r.w, width}, color);
  shapes_.FillRect({r.x, r.y + width, width, r.h - 2 * width}, color);
  shapes_.FillRect({r.x + r.w - width, r.y + width, width, r.h - 2 * width}, color);
}

void SdlRenderer::DrawImage(const engine::Image& image, const SnappedRect& box) {
  if (box.Empty() || image.Sprite().empty()) return;
  SnappedRect target = box;
  // An aspect of 0, whether not wanted or not known, leaves the picture stretched over the whole
  // box.
  const float aspect = image.preserveAspect ? pictures_.Aspect(image.Sprite()) : 0.0f;
  if (aspect > 0.0f) {
    // Fitted inside the rectangle and centred in it.
    const float boxAspect = static_cast<float>(box.w) / static_cast<float>(box.h);
    // The side with room to spare shrinks. A 200x100 box with aspect 1 gives a target 100 wide,
    // moved right by 50; a 100x200 box with aspect 2 gives one 50 high, moved down by 75.
    if (boxAspect > aspect) {
      target.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(box.h) * aspect)));
      target.x = box.x + (box.w - target.w) / 2;
    } else {
      target.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(box.w) / aspect)));
      target.y = box.y + (box.h - target.h) / 2;
    }
  }
  // Asked for at the fitted size, not the box size, so an SVG is rasterised at exactly the pixels
  // it will cover.
  SDL_Texture* texture = pictures_.Get(image.Sprite(), target.w, target.h);
  if (!texture) {
    shapes_.FillRect(box, palette::kMissing);
    return;
  }
  // The texture is shared by all images of the same picture and keeps its modulation between
  // draws, so colour and alpha are set before every copy, even for an untinted image.
  SDL_SetTextureColorMod(texture, image.tint.r, image.tint.g, image.tint.b);
  SDL_SetTextureAlphaMod(texture,
                         static_cast<uint8_t>(std::lround(static_cast<float>(image.tint.a) * shapes_.Opacity())));
  const SDL_Rect rect{target.x, target.y, target.w, target.h};
  SDL_RenderCopy(renderer_, texture, nullptr, &rect);
}

void SdlRenderer::DrawSlider(const engine::Slider& slider, const SnappedRect& box) {
  if (box.Empty()) return;
  // Without a corner radius, half the height is used, which gives the track round ends.
  const int radius = slider.cornerRadius > 0.0f ? Pixels(slider.cornerRadius) : box.h / 2;
  shapes_.FillRoundedRect(box, radius, slider.trackColor);
  // A box 300 wide at 0.25 is filled for 75 pixels; a share that rounds to 0 draws no fill at all.
  const int filled = static_cast<int>(std::lround(static_cast<float>(box.w) * slider.DrawnValue()));
  if (filled > 0) shapes_.FillRoundedRect({box.x, box.y, filled, box.h}, radius, slider.fillColor);
}

void SdlRenderer::DrawToggle(const engine::Toggle& toggle, const SnappedRect& box) {
  if (box.Empty()) return;
  const int radius = toggle.cornerRadius > 0.0f ? Pixels(toggle.cornerRadius) : box.h / 2;
  shapes_.FillRoundedRect(box, radius, toggle.IsOn() ? toggle.onColor : toggle.offColor);
  // For a box 40 high the inset is 4 and the knob's radius 16, so its centre sits 20 from the left
  // or right edge and 4 pixels of track stay visible round it.
  const int inset = std::max(2, box.h / 10);
  const int knob = std::max(1, box.h / 2 - inset);
  const int centreX = toggle.IsOn() ? box.x + box.w - inset - knob : box.x + inset + knob;
  shapes_.FillCircle(centreX, box.y + box.h / 2, knob, palette::kParchment);
}

void SdlRenderer::DrawDropdown(const engine::Dropdown& dropdown, const SnappedRect& box) {
  if (box.Empty()) return;
  // DrawElement has already painted a background if one is set; painting here too would cover it.
  if (!dropdown.background) shapes_.FillRoundedRect(box, Pixels(dropdown.cornerRadius), palette::kControl);
  const engine::Vec2 units = UnitSize(dropdown);
  const int padding = Pixels(kControlPadding);
  const int arrowWidth = box.h * 6 / 10;
  const TextPainter::Paragraph paragraph =
      ControlText(dropdown.CaptionText(), std::min(kControlMaxText, units.y * kControlTextShare), palette::kParchment);
  // The width in layout units leaves out the same parts as the pixel box: for a control of 400x80
  // units, 400 - 28 - 48 = 324 remain for the caption.
  text_.Draw(&dropdown, 0, paragraph, Inset(box, padding, 0, arrowWidth, 0),
             {units.x - kControlPadding - units.y * 0.6f, units.y}, transform_->Scale());

  // The arrow: down while closed, up while the list is open.
  const float cx = static_cast<float>(box.x + box.w) - static_cast<float>(arrowWidth) / 2.0f;
  const float cy = static_cast<float>(box.y) + static_cast<float>(box.h) / 2.0f;
  const float half = static_cast<float>(box.h) * 0.12f;
  // Pixel y grows downwards, so a positive rise puts the base above the tip and the arrow points
  // down; a negative one flips it.
  const float rise = dropdown.Expanded() ? -half * 0.6f : half * 0.6f;
  shapes_.FillTriangle(cx - half, cy - rise, cx + half, cy - rise, cx, cy + rise, palette::kGold);
}

void SdlRenderer::DrawOptionList(const engine::Dropdown& dropdown) {
  // The rows where the pointer router takes taps on the options.
  const engine::Rect& canvas = transform_->Canvas();
  const engine::Rect caption = dropdown.CanvasRect(canvas);
  const float rowHeight = dropdown.OptionRect(canvas, 0).height;
  const auto& options = dropdown.Options();
  const auto count = static_cast<float>(options.size());
  if (options.empty()) return;
  // The list ends exactly where the caption begins: 5 rows of 60 with the caption at y 500 give a
  // list from 200, 300 high.
  const SnappedRect list = Snap({caption.x, caption.y - count * rowHeight, caption.width, count * rowHeight});
  const int radius = Pixels(dropdown.cornerRadius);
  // A slightly larger shape underneath leaves a border 2 pixels wide once the panel covers its
  // middle.
  shapes_.FillRoundedRect(Inset(list, -2, -2, -2, -2), radius, palette::kGoldDeep);
  shapes_.FillRoundedRect(list, radius, palette::kPanel);
  const int padding = Pixels(kControlPadding);
  for (size_t i = 0; i < options.size(); ++i) {
    const SnappedRect row = Snap(dropdown.OptionRect(canvas, static_cast<int>(i)));
    // The chosen row is filled and the highlighted one outlined, so both marks can be seen when
    // they fall on the same row.
    if (static_cast<int>(i) == dropdown.Value()) shapes_.FillRoundedRect(row, radius, palette::kControlPressed);
    if (static_cast<int>(i) == dropdown.Highlighted())
      Outline(row, std::max(2, Pixels(kFocusFrameWidth)), palette::kGold);
    if (i > 0) shapes_.FillRect({row.x + padding, row.y, row.w - 2 * padding, 1}, palette::kControl);
    const TextPainter::Paragraph paragraph =
        ControlText(options[i], std::min(kControlMaxText, rowHeight * kControlTextShare), palette::kParchment);
    // The text number starts at 1 because the caption uses 0 with the same dropdown.
    text_.Draw(&dropdown, static_cast<int>(i) + 1, paragraph, Inset(row, padding, 0, padding, 0),
               {caption.width - 2.0f * kControlPadding, rowHeight}, transform_->Scale());
  }
}

void SdlRenderer::DrawInputField(const engine::InputField& field, const SnappedRect& box) {
  if (box.Empty()) return;
  const int radius = Pixels(field.cornerRadius);
  if (field.focused) {
    // A gold ring marks where typing goes.
    const int ring = std::max(2, Pixels(4.0f));
    shapes_.FillRoundedRect(box, radius, palette::kGold);
    // The gold has just covered whatever ground DrawElement painted, so the ground is laid again
    // inside the ring.
    shapes_.FillRoundedRect(Inset(box, ring, ring, ring, ring), std::max(0, radius - ring),
                            field.background.value_or(palette::kControl));
  } else if (!field.background) {
    shapes_.FillRoundedRect(box, radius, palette::kControl);
  }
  const float pixelsPerUnit = transform_->Scale() * ScaleFactor(field);
  const int padding = Pixels(kControlPadding);
  const SnappedRect inner = Inset(box, padding, 0, padding, 0);
  const bool empty = field.Text().empty();
  TextPainter::Paragraph paragraph = ControlText(empty ? field.placeholder : field.DisplayText(), field.fontSize,
                                                 empty ? palette::kAsh : palette::kParchment);
  // ControlText would shrink long text to fit; here it keeps the field's font size and scrolls
  // instead.
  paragraph.autoSize = false;
  const engine::Vec2 size = UnitSize(field);
  const engine::Vec2 units{size.x - 2.0f * kControlPadding, size.y};
  // Measured before drawing, because both the shift and the caret depend on the text's width. The
  // later Draw gets the same paragraph and units, so the two agree.
  const TextBlock& block = text_.Layout(&field, 0, paragraph, units);
  const int textWidth = static_cast<int>(std::lround(static_cast<float>(block.width) * pixelsPerUnit));
  // Text longer than the box scrolls so that its end, where the caret is, stays in sight.
  const int caretWidth = std::max(2, Pixels(4.0f));
  // With 200 pixels inside, text of 230 and a caret of 4, the text moves left by 34. A placeholder
  // is not shifted, so its beginning stays in view.
  const int overflow = empty ? 0 : std::max(0, textWidth + caretWidth - inner.w);
  SnappedRect placed = inner;
  placed.x -= overflow;
  // Reaches into the padding, leaving room for the caret at the end of the text, while scrolled
  // text is still cut before the edge.
  if (PushClip(Inset(box, caretWidth, 0, caretWidth, 0))) {
    text_.Draw(&field, 0, paragraph, placed, units, pixelsPerUnit);
    if (field.focused) {
      const int height = std::max(2, static_cast<int>(std::lround(field.fontSize * pixelsPerUnit * 1.1f)));
      // In an empty field the caret stands at the start, in front of the placeholder, and not
      // after it.
      const int x = placed.x + (empty ? 0 : textWidth) + 1;
      shapes_.FillRect({x, box.y + (box.h - height) / 2, caretWidth, height}, palette::kGold);
    }
    PopClip();
  }
}

}  // namespace vornak::sdl
