// Tweens: eases, per-axis movement from where the movement begins, end actions, replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Scheduler.h"
#include "engine/Tweener.h"
#include "engine/widgets/Element.h"

namespace vornak::engine {
namespace {

// Frames as the game runs them: components update, then game time moves on.
struct Rig {
  // Members are built in declaration order, so the scheduler must stay above the tweener that is
  // constructed from it.
  Scheduler scheduler;
  Tweener tweener{scheduler};
  Element page{"Page"};

  void Run(double seconds, double frame = 0.01) {
    // Rounding keeps the frame count stable when the division lands just under a whole number. It
    // can also run slightly past the asked time: 0.36 s at 60 frames per second is 21.6, so 22
    // frames and about 0.367 s.
    for (long long i = std::llround(seconds / frame); i > 0; --i) {
      // Time advances before the update, so after Run(0.5) the tweens have been evaluated at the
      // full 0.5 s and not one frame behind.
      scheduler.Advance(frame);
      tweener.Update();
    }
  }
};

TEST(TweenerTest, EasesStartAtZeroEndAtOneAndHaveTheirShape) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // For OutQuad the midpoint is 1 - 0.5 * 0.5 = 0.75. OutBack is already above 1 at its midpoint,
  // and its last two rows check that inputs outside 0 to 1 are held to the end values.
  const Case cases[] = {
      {Ease::Linear, 0.0f, 0.0f},   {Ease::Linear, 0.25f, 0.25f},      {Ease::Linear, 1.0f, 1.0f},
      {Ease::OutQuad, 0.0f, 0.0f},  {Ease::OutQuad, 0.5f, 0.75f},      {Ease::OutQuad, 1.0f, 1.0f},
      {Ease::OutBack, 0.0f, 0.0f},  {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBack, 1.0f, 1.0f},
      {Ease::OutBack, -1.0f, 0.0f}, {Ease::OutBack, 2.0f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6) << int(c.ease) << " at " << c.t;
  // The overshoot: OutBack passes 1 before settling back.
  float peak = 0.0f;
  // The peak lies between the sampled points of the table above, near t = 0.58, so the curve is
  // scanned in steps of 0.01.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, float(i) / 100.0f));
  EXPECT_GT(peak, 1.09f);
  EXPECT_LT(peak, 1.11f);
}

TEST(TweenerTest, MovesOneAxisAndLeavesTheOther) {
  Rig rig;
  rig.page.anchoredPosition = {10, 20};
  rig.tweener.MoveX(rig.page, 110, 1.0f, Ease::Linear);
  rig.Run(0.5);
  EXPECT_NEAR(rig.page.anchoredPosition.x, 60.0f, 1e-3);
  EXPECT_EQ(rig.page.anchoredPosition.y, 20.0f);

  // Writing y while the x move is running shows that the tween touches its own axis alone. The 0.6
  // s that follow overrun the 0.5 s left, so x must land on exactly 110.
  rig.page.anchoredPosition.y = 99;
  rig.Run(0.6);
  EXPECT_EQ(rig.page.anchoredPosition, (Vec2{110, 99}));
  EXPECT_FALSE(rig.tweener.AnyActive());

  rig.tweener.Move(rig.page, Tweener::Axis::Both, {0, 0}, 1.0f, Ease::Linear);
  rig.Run(0.25);
  // A quarter of the way from (110, 99) to the origin leaves three quarters of each: 82.5 and
  // 74.25.
  EXPECT_NEAR(rig.page.anchoredPosition.x, 82.5f, 1e-3);
  EXPECT_NEAR(rig.page.anchoredPosition.y, 74.25f, 1e-3);
}

TEST(TweenerTest, ADelayedMoveStartsFromWhereTheElementIsWhenItBegins) {
  Rig rig;
  rig.tweener.MoveY(rig.page, 100, 1.0f, Ease::Linear, 0.5f);
  rig.Run(0.2);
  EXPECT_EQ(rig.page.anchoredPosition.y, 0.0f);
  rig.page.anchoredPosition.y = 50;  // moved by someone else during the delay
  // This uses up the rest of the 0.5 s delay, so the move begins here and takes 50 as its start.
  // Half its duration later y is 50 + (100 - 50) * 0.5 = 75; a start taken at the call would have
  // given 50.
  rig.Run(0.3);
  EXPECT_NEAR(rig.page.anchoredPosition.y, 50.0f, 1e-3);
  rig.Run(0.5);
  EXPECT_NEAR(rig.page.anchoredPosition.y, 75.0f, 1e-3);
}

TEST(TweenerTest, EndActionRunsOnceWithTheElementExactlyAtTheTarget) {
  for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutBack}) {
    Rig rig;
    std::vector<float> seenAt;
    // The action records the position it sees, so one vector comparison checks both that it ran
    // once and that x was already exactly 1115, even for the ease that overshoots.
    const TweenHandle handle = rig.tweener.MoveX(rig.page, 1115.0f, 0.37f, ease, 0.0f,
                                                 [&] { seenAt.push_back(rig.page.anchoredPosition.x); });
    // The 22 frames reach about 0.367 s, just short of the 0.37 s duration. The end falls between
    // two frames, so the final position can't come from a frame that happens to hit it.
    rig.Run(0.36, 1.0 / 60.0);
    EXPECT_TRUE(seenAt.empty());
    EXPECT_TRUE(rig.tweener.IsActive(handle));
    rig.Run(1.0, 1.0 / 60.0);
    EXPECT_EQ(seenAt, std::vector<float>{1115.0f}) << int(ease);
    EXPECT_FALSE(rig.tweener.IsActive(handle));
  }
}

TEST(TweenerTest, ANewMoveOnTheSameAxisReplacesTheOldOneSilently) {
  Rig rig;
  int oldEnds = 0;
  int newEnds = 0;
  const TweenHandle old = rig.tweener.MoveX(rig.page, 1000, 1.0f, Ease::Linear, 0.0f, [&] { ++oldEnds; });
  const TweenHandle other = rig.tweener.MoveY(rig.page, 500, 1.0f, Ease::Linear);
  rig.Run(0.5);
  // The old move has brought x to 500 by now, and the new one starts from there.
  const TweenHandle replacement =
      rig.tweener.MoveX(rig.page, 0, 1.0f, Ease::Linear, 0.0f, [&] { ++newEnds; });
  EXPECT_FALSE(rig.tweener.IsActive(old));
  EXPECT_TRUE(rig.tweener.IsActive(other));  // another axis is left alone
  rig.Run(0.5);
  EXPECT_NEAR(rig.page.anchoredPosition.x, 250.0f, 1e-2);  // halfway back from 500
  rig.Run(1.0);
  EXPECT_EQ(oldEnds, 0);
  EXPECT_EQ(newEnds, 1);
  EXPECT_FALSE(rig.tweener.IsActive(replacement));
  EXPECT_EQ(rig.page.anchoredPosition, (Vec2{0, 500}));

  // A move of both axes takes over either one, and a pending delayed move counts as running.
  int delayedEnds = 0;
  rig.tweener.MoveY(rig.page, 0, 1.0f, Ease::Linear, 5.0f, [&] { ++delayedEnds; });
  rig.tweener.Move(rig.page, Tweener::Axis::Both, {7, 7}, 0.5f, Ease::Linear);
  // Six seconds cover the replaced move's 5 s delay and 1 s duration, so if it had survived, its
  // count or y would show it.
  rig.Run(6.0);
  EXPECT_EQ(delayedEnds, 0);
  EXPECT_EQ(rig.page.anchoredPosition, (Vec2{7, 7}));
}

TEST(TweenerTest, InstantMovesFinishInsideTheCall) {
  Rig rig;
  bool ended = false;
  // With no duration and no delay the action runs before MoveX returns. Code inside it can't use
  // handle, which has no value yet, and the handle is already inactive once the caller gets it.
  const TweenHandle handle = rig.tweener.MoveX(rig.page, -1115, 0.0f, Ease::OutBack, 0.0f, [&] {
    EXPECT_EQ(rig.page.anchoredPosition.x, -1115.0f);
    ended = true;
  });
  EXPECT_TRUE(ended);
  EXPECT_FALSE(rig.tweener.IsActive(handle));
  EXPECT_FALSE(rig.tweener.NeedsFrames());

  // With a delay, an instant move waits for it.
  ended = false;
  rig.tweener.MoveX(rig.page, 0, 0.0f, Ease::Linear, 0.3f, [&] { ended = true; });
  EXPECT_FALSE(ended);
  rig.Run(0.2);
  EXPECT_FALSE(ended);
  rig.Run(0.2);
  EXPECT_TRUE(ended);
  EXPECT_EQ(rig.page.anchoredPosition.x, 0.0f);
}

TEST(TweenerTest, EndActionsMayChainMovesOnTheSameElement) {
  // A page slides out, and its end action slides it back: both end actions run, once each.
  Rig rig;
  // The order shows the nesting: 3 comes from an instant move and is pushed while the first action
  // is still running, whereas 2 has to wait for another 0.4 s of frames.
  std::vector<int> ends;
  rig.tweener.MoveX(rig.page, 1115, 0.4f, Ease::OutBack, 0.0f, [&] {
    ends.push_back(1);
    rig.tweener.MoveX(rig.page, 0, 0.4f, Ease::OutBack, 0.0f, [&] { ends.push_back(2); });
    rig.tweener.MoveY(rig.page, 10, 0.0f, Ease::Linear, 0.0f, [&] { ends.push_back(3); });
  });
  // This stops about 0.05 s into the way back. Sampling must be this early because OutBack later
  // carries x below 0 before it settles.
  rig.Run(0.45);
  EXPECT_EQ(ends, (std::vector<int>{1, 3}));
  EXPECT_GT(rig.page.anchoredPosition.x, 0.0f);
  rig.Run(0.5);
  EXPECT_EQ(ends, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(rig.page.anchoredPosition, (Vec2{0, 10}));
}

TEST(TweenerTest, KillStopsWhereItIsWithoutTheEndAction) {
  Rig rig;
  bool ended = false;
  const TweenHandle handle =
      rig.tweener.MoveX(rig.page, 100, 1.0f, Ease::Linear, 0.0f, [&] { ended = true; });
  // Killing another tween from inside an end action is safe too.
  Element other("Other");
  // The kill happens during an Update, while the tweener is working through its tweens. It comes
  // at about 0.1 s, which leaves the page near 10; the bounds below are loose because the exact
  // frame doesn't matter.
  rig.tweener.MoveX(other, 5, 0.1f, Ease::Linear, 0.0f, [&] { rig.tweener.Kill(handle); });
  rig.Run(0.3);
  const float stopped = rig.page.anchoredPosition.x;
  EXPECT_GT(stopped, 0.0f);
  EXPECT_LT(stopped, 100.0f);
  rig.Run(1.0);
  EXPECT_EQ(rig.page.anchoredPosition.x, stopped);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(rig.tweener.AnyActive());
}

}  // namespace
}  // namespace vornak::engine
