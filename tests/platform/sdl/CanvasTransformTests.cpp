// The canvas fitted into windows of every shape, and input mapped back onto it.
#include <gtest/gtest.h>

#include "platform/sdl/CanvasTransform.h"

namespace vornak::sdl {
namespace {

struct Case {
  const char* name;
  int width;
  int height;
  engine::Vec2 point;  // on the canvas
  float pixelX;
  float pixelY;
};

// The scale is the smaller of width/1080 and height/2160, and the rest is split into two equal
// bars. At 540x1080 the scale is 0.5, so (100, 500) lands at x = (100 + 540) * 0.5 = 320 and y =
// (1080 - 500) * 0.5 = 290. At 1000x1080 the canvas is 540 pixels wide, which leaves (1000 - 540)
// / 2 = 230 on each side.
const Case kCases[] = {
    {"exact fit, top left", 1080, 2160, {-540.0f, 1080.0f}, 0.0f, 0.0f},
    {"exact fit, bottom right", 1080, 2160, {540.0f, -1080.0f}, 1080.0f, 2160.0f},
    {"exact fit, centre", 1080, 2160, {0.0f, 0.0f}, 540.0f, 1080.0f},
    {"half size, upper point", 540, 1080, {100.0f, 500.0f}, 320.0f, 290.0f},
    {"wide window: bars left and right", 1000, 1080, {-540.0f, 1080.0f}, 230.0f, 0.0f},
    {"wide window, right edge", 1000, 1080, {540.0f, 0.0f}, 770.0f, 540.0f},
    {"tall window: bars above and below", 540, 1500, {-540.0f, 1080.0f}, 0.0f, 210.0f},
    {"tall window, bottom edge", 540, 1500, {0.0f, -1080.0f}, 270.0f, 1290.0f},
};

TEST(CanvasTransform, MapsCanvasPointsToPixelsAndBack) {
  for (const Case& c : kCases) {
    const CanvasTransform transform(engine::kCanvas, c.width, c.height);
    // A rectangle of no size maps like a point, so the flip adds no height.
    const PixelRect pixel = transform.ToPixels({c.point.x, c.point.y, 0.0f, 0.0f});
    EXPECT_NEAR(pixel.x, c.pixelX, 1e-3f) << c.name;
    EXPECT_NEAR(pixel.y, c.pixelY, 1e-3f) << c.name;
    const engine::Vec2 back = transform.ToCanvas(c.pixelX, c.pixelY);
    // At half scale a pixel error doubles on the way back, hence the wider tolerance.
    EXPECT_NEAR(back.x, c.point.x, 1e-2f) << c.name;
    EXPECT_NEAR(back.y, c.point.y, 1e-2f) << c.name;
  }
}

TEST(CanvasTransform, RectanglesAreFlippedSoTheirTopIsUpOnScreen) {
  const CanvasTransform transform(engine::kCanvas, 1080, 2160);
  // A strip along the canvas's top edge: y upwards on the canvas, so its top is pixel row 0.
  const PixelRect strip = transform.ToPixels({-540.0f, 980.0f, 1080.0f, 100.0f});
  EXPECT_FLOAT_EQ(strip.y, 0.0f);
  EXPECT_FLOAT_EQ(strip.height, 100.0f);
}

// The shared edge must round once for both. With a width of 10.4, rounding position and width
// apart would end the left one at 0 + 10 = 10 but start the right one at 10.7, rounded to 11.
TEST(SnappedRect, NeighboursShareTheirEdge) {
  const float widths[] = {10.4f, 10.5f, 10.6f, 33.333f};
  for (float w : widths) {
    const SnappedRect left = SnappedRect::From({0.3f, 0.0f, w, 5.0f});
    const SnappedRect right = SnappedRect::From({0.3f + w, 0.0f, w, 5.0f});
    EXPECT_EQ(left.x + left.w, right.x) << "width " << w;
  }
}

}  // namespace
}  // namespace vornak::sdl
