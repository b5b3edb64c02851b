/*
 * Drives a SceneLoader by hand through a scheduler, a splash flag and a fake load, and checks what
 * reaches the slider and the label. Start comes first; after that each Frame advances the
 * scheduler by a sixtieth of a second, and the test changes splashDone, reported or done between
 * frames to move the loader on.
 */
#include "ui/SceneLoader.h"

#include <gtest/gtest.h>

#include "engine/SceneLoadOperation.h"
#include "engine/Scheduler.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"

namespace vornak {
namespace {

struct FakeLoad final : engine::SceneLoadOperation {
  float progress() const override { return reported; }
  bool isDone() const override { return done; }
  float reported = 0.0f;
  bool done = false;
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest()
      : loader(SceneLoader::Engine{scheduler, [this] { return splashDone; },
                                   [this](const std::string& name) -> engine::SceneLoadOperation& {
                                     requested = name;
                                     return load;
                                   }},
               bar, text) {}
  void Frame() { scheduler.Advance(1.0 / 60.0); }

  engine::Scheduler scheduler;
  engine::Slider bar{"Bar"};
  engine::Label text{"Text"};
  FakeLoad load;
  bool splashDone = false;
  std::string requested;
  // Declared last because its constructor takes scheduler, bar and text, and members are built in
  // declaration order.
  SceneLoader loader;
};

TEST_F(SceneLoaderTest, WaitsForTheSplashThenShowsProgress) {
  text.SetText("unchanged");
  loader.Start();
  Frame();
  EXPECT_EQ(requested, "");
  splashDone = true;
  load.reported = 0.45f;
  Frame();
  EXPECT_EQ(requested, "MainScene");
  EXPECT_TRUE(load.allowSceneActivation);
  // The bar is full at a reported 0.9, so 0.45 / 0.9 gives 0.5; beyond 0.9 it stays at 1, while
  // the text stops at 99%.
  EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
  EXPECT_EQ(text.Text(), "Loading... 50%");
  struct Case {
    float reported;
    float bar;
    const char* text;
  } cases[] = {{0.0f, 0.0f, "Loading... 0%"}, {0.9f, 1.0f, "Loading... 99%"}, {1.0f, 1.0f, "Loading... 99%"}};
  for (const auto& c : cases) {
    load.reported = c.reported;
    Frame();
    EXPECT_FLOAT_EQ(bar.Value(), c.bar) << c.reported;
    EXPECT_EQ(text.Text(), c.text) << c.reported;
  }
  load.done = true;
  Frame();
  EXPECT_TRUE(loader.Finished());
}

TEST_F(SceneLoaderTest, ALoadDoneAtOnceChangesNothing) {
  splashDone = true;
  load.done = true;
  text.SetText("before");
  bar.SetValue(0.25f);
  loader.Start();
  // No Frame has run, so Start alone must get to the end.
  EXPECT_TRUE(loader.Finished());
  EXPECT_EQ(text.Text(), "before");
  EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
}

}  // namespace
}  // namespace vornak
