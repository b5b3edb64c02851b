/*
 * Checks when the status bars are redrawn: at once on a write through the controller, on showing a
 * page, and at the periodic refresh for other changes. Label revisions tell whether a text was
 * drawn again, and the texts tell with what.
 */
#include <gtest/gtest.h>

#include "engine/widgets/Label.h"
#include "support/TestScene.h"
#include "ui/StatusBar.h"

namespace vornak {
namespace {

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene->statsController.AcceptTOS(true);
    scene->statsController.SetEnergy(StatsController::MaxEnergy);  // no regeneration to redraw
    scene->Load();
    scene->Run(4.5);  // past the start-up routines
  }
  const StatusBar::Elements& Bars(PageId id) { return scene->PageOf(id).Status().Parts(); }
  // Looks the word up at each call, so the expected text is in the language current at that
  // moment.
  std::string Gold(const char* amount) { return scene->localisation.Get("GOLD") + ": " + amount; }
  test::TestScene scene;
};

TEST_F(StatusBarTest, AWriteRedrawsTheCurrentPageAtOnceAndOnlyIt) {
  const uint64_t hidden = Bars(PageId::Shop).goldText->Revision();
  scene->statsController.SetGold(2500);
  EXPECT_EQ(Bars(PageId::Start).goldText->Text(), Gold("2.5K"));
  EXPECT_EQ(Bars(PageId::Shop).goldText->Revision(), hidden);
  scene->menuController.GoToMenu(PageId::Shop);
  EXPECT_EQ(Bars(PageId::Shop).goldText->Text(), Gold("2.5K"));  // shown: drawn from fresh numbers
}

TEST_F(StatusBarTest, TheRefreshDrawsNothingWhenNothingChanged) {
  const engine::Label& gold = *Bars(PageId::Start).goldText;
  const engine::Label& energy = *Bars(PageId::Start).energyText;
  const uint64_t goldRevision = gold.Revision(), energyRevision = energy.Revision();
  scene->Run(2.0);  // eight refreshes
  EXPECT_EQ(gold.Revision(), goldRevision);
  EXPECT_EQ(energy.Revision(), energyRevision);
  // A write behind the controller's back (a reset) is seen by the next refresh.
  scene->store->DeleteAll();
  // Refreshes come every 0.25 seconds (eight in 2.0), so 0.3 covers at least one.
  scene->Run(0.3);
  EXPECT_EQ(gold.Text(), Gold("1K"));
}

TEST_F(StatusBarTest, ANewLanguageIsDrawnByTheNextRefresh) {
  scene->localisation.SetCurrentLanguage("French");
  scene->Run(0.3);
  EXPECT_EQ(Bars(PageId::Start).goldText->Text(), scene->localisation.Get("GOLD") + ": 1K");
  // Pins the French word itself, because the line above would also hold if GOLD were still in
  // English.
  EXPECT_EQ(scene->localisation.Get("GOLD"), "Or");
}

}  // namespace
}  // namespace vornak
