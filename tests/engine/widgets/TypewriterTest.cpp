// The typewriter: reveals visible characters over game time, then shows all and reports once.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Scheduler.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Typewriter.h"

namespace vornak::engine {
namespace {

struct Rig {
  Scheduler scheduler;
  Label label{"Logo"};
  // Built from the scheduler and the label, so both must be declared above it. At 10 characters
  // per second, one character takes ten of Run's frames.
  Typewriter typewriter{scheduler, label, 10.0f};
  int finished = 0;
  Rig() {
    // The handler keeps a pointer to this Rig, so a Rig must stay where it was built; a copy would
    // go on counting in the original.
    typewriter.onFinished = [this] { ++finished; };
  }
  void Run(double seconds) {
    for (long long i = std::llround(seconds * 100.0); i > 0; --i) {
      scheduler.Advance(0.01);
      typewriter.Update();
    }
  }
};

TEST(TypewriterTest, RevealsVisibleCharactersThenShowsAll) {
  Rig rig;
  rig.typewriter.SetText("<b>Hi</b> there<sprite=0>");  // 9 visible characters
  EXPECT_EQ(rig.label.Text(), "<b>Hi</b> there<sprite=0>");
  EXPECT_EQ(rig.label.visibleCharacters, 0);
  EXPECT_TRUE(rig.typewriter.Typing());

  struct Step {
    double after;
    int visible;
  };
  // The running totals are 0.05, 0.35, 0.65 and 0.85 s. Each lies midway between two characters,
  // so small rounding errors in the clock can't change the count: 0.35 s * 10 = 3.5 shows 3.
  const Step steps[] = {{0.05, 0}, {0.3, 3}, {0.3, 6}, {0.2, 8}};
  for (const Step& step : steps) {
    rig.Run(step.after);
    EXPECT_EQ(rig.label.visibleCharacters, step.visible);
  }
  EXPECT_EQ(rig.finished, 0);
  // The total is now 0.95 s, past the ninth character at 0.9 s, so the label switches from a count
  // to -1, which shows everything.
  rig.Run(0.1);
  EXPECT_EQ(rig.label.visibleCharacters, -1);
  EXPECT_FALSE(rig.typewriter.Typing());
  rig.Run(1.0);
  EXPECT_EQ(rig.finished, 1);
}

TEST(TypewriterTest, FinishShowsAllAndReportsOnlyOnce) {
  Rig rig;
  rig.typewriter.SetText("Vornak");
  // Finish is called with about 2 of the 6 characters shown, so it has to cut the typing short.
  rig.Run(0.25);
  rig.typewriter.Finish();
  EXPECT_EQ(rig.label.visibleCharacters, -1);
  EXPECT_EQ(rig.finished, 1);
  rig.typewriter.Finish();
  rig.Run(1.0);
  EXPECT_EQ(rig.finished, 1);

  // A new text starts over; an empty one is done at the first frame.
  rig.typewriter.SetText("");
  EXPECT_EQ(rig.label.visibleCharacters, 0);
  rig.Run(0.01);
  EXPECT_EQ(rig.label.visibleCharacters, -1);
  EXPECT_EQ(rig.finished, 2);
}

TEST(TypewriterTest, AFinishedHandlerMayStartTheNextText) {
  Rig rig;
  int lines = 0;
  rig.typewriter.onFinished = [&] {
    // The handler calls back into the typewriter that is reporting, so finishing must not
    // overwrite the state SetText has just set. The counter limits the restart to the first
    // report; otherwise each end would begin another text.
    if (++lines == 1) rig.typewriter.SetText("second");
  };
  rig.typewriter.SetText("one");
  rig.Run(0.35);
  EXPECT_EQ(rig.label.Text(), "second");
  EXPECT_TRUE(rig.typewriter.Typing());
  rig.Run(1.0);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(rig.label.visibleCharacters, -1);
}

}  // namespace
}  // namespace vornak::engine
