/*
 * Drives page moves, back handling, popups and links on a whole scene whose time the tests advance
 * themselves. A call such as GoToMenu changes the current page at once but only starts the slide,
 * and Frame or Run then carries it on. Since a request made during a slide can be dropped, a test
 * lets the scene settle before it relies on the next move. Key presses and swipes are likewise
 * reported first and acted on in the following frame.
 */
#include <gtest/gtest.h>

#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "items/ItemCatalogue.h"
#include "items/ItemDialog.h"
#include "support/TestScene.h"
#include "ui/MenuController.h"

namespace vornak {
namespace {

class MenuControllerTest : public ::testing::Test {
 protected:
  // Each test gets a new fixture object, so page positions and open popups never carry over from
  // one test to the next.
  void SetUp() override {
    scene->statsController.AcceptTOS(true);
    scene->Load();
    scene->Run(1.0);  // the start page has dropped in
  }
  MenuController& menu() { return scene->menuController; }
  engine::Element& Page(PageId id) { return menu().PageOf(id)->Element(); }
  // One second is enough for a slide to end; the forward and back test checks that Animating() is
  // false after it.
  void Settle() { scene->Run(1.0); }
  // Lands on the page only if no slide is running when it is called.
  void Go(PageId id) {
    menu().GoToMenu(id);
    Settle();
  }
  test::TestScene scene;
};

TEST_F(MenuControllerTest, OpeningDropsTheStartPageAndTypesTheTitle) {
  // The fixture's own scene has already run past the drop, so the opening needs a scene that has
  // not yet had a frame.
  test::TestScene fresh;
  fresh->Load();
  fresh->Frame();
  EXPECT_EQ(fresh->menuController.PageOf(PageId::Start)->Element().anchoredPosition.y, MenuController::kAboveScreenY);
  EXPECT_EQ((&StartPage::Logo(fresh->root))->Text(), "");
  fresh->Run(3.0);
  EXPECT_EQ(fresh->menuController.PageOf(PageId::Start)->Element().anchoredPosition.y, 0.0f);
  EXPECT_EQ((&StartPage::Logo(fresh->root))->Text(), "Vornak");
  EXPECT_EQ((&StartPage::Logo(fresh->root))->visibleCharacters, -1);
}

TEST_F(MenuControllerTest, ForwardSlidesOldPageLeftAndBackReturns) {
  menu().GoToMenu(PageId::Shop);
  // The name changes as soon as the move is accepted, while the page itself is still off screen.
  EXPECT_EQ(menu().CurrentPageName(), "shop");
  EXPECT_TRUE(menu().Animating());
  EXPECT_EQ(Page(PageId::Shop).anchoredPosition.x, MenuController::kOffScreenX);  // enters from the right
  Settle();
  EXPECT_FALSE(menu().Animating());
  EXPECT_FALSE(Page(PageId::Start).ActiveSelf());
  // The old page is parked on the left, the side from which going back brings it in again.
  EXPECT_EQ(Page(PageId::Start).anchoredPosition.x, -MenuController::kOffScreenX);
  EXPECT_EQ(Page(PageId::Shop).anchoredPosition.x, 0.0f);
  scene->input.PressBack();
  scene->Frame();
  EXPECT_EQ(menu().CurrentPageName(), "start");
  EXPECT_EQ(Page(PageId::Start).anchoredPosition.x, -MenuController::kOffScreenX);  // back: enters from the left
  Settle();
  EXPECT_FALSE(Page(PageId::Shop).ActiveSelf());
  EXPECT_EQ(Page(PageId::Shop).anchoredPosition.x, MenuController::kOffScreenX);
}

TEST_F(MenuControllerTest, RequestsDuringATransitionAreDropped) {
  menu().GoToMenu(PageId::Shop);
  // This arrives while the shop is still sliding in. It is dropped rather than queued, so settings
  // does not appear even after the slide has ended.
  menu().GoToMenu(PageId::Settings);
  Settle();
  EXPECT_EQ(menu().CurrentPageName(), "shop");
  EXPECT_FALSE(Page(PageId::Settings).ActiveSelf());
  EXPECT_FALSE(menu().Animating());
  EXPECT_EQ(menu().CurrentPageName(), "shop");
}

TEST_F(MenuControllerTest, FightDoesNotHoldTheGuardAndBackSkipsTheFight) {
  Go(PageId::Monsters);
  menu().GoToMenu(PageId::Fight);
  // No settle comes before this call: moving to the fight leaves the guard free, so the second
  // request is accepted at once.
  menu().GoToMenu(PageId::Shaman);
  Settle();
  EXPECT_EQ(menu().CurrentPageName(), "shaman");
  EXPECT_FALSE(Page(PageId::Fight).ActiveSelf());
  EXPECT_FALSE(Page(PageId::Monsters).ActiveSelf());
  // The pages went start, monsters, fight, shaman, yet the page to return to is monsters, because
  // the fight is not remembered as the page left last.
  menu().GoToMenu(menu().PageLeftLast());
  Settle();
  EXPECT_EQ(menu().CurrentPageName(), "monsters");
}

TEST_F(MenuControllerTest, QuickMovesFinishAtOnce) {
  // With the last argument true the whole move is done inside the call, so the checks below need
  // no frame.
  menu().GoToMenu(PageId::Shaman, false, true);
  EXPECT_FALSE(menu().Animating());
  EXPECT_EQ(Page(PageId::Shaman).anchoredPosition.x, 0.0f);
  EXPECT_FALSE(Page(PageId::Start).ActiveSelf());
}

TEST_F(MenuControllerTest, BackKeyRulesInOrder) {
  // On the start page the back key opens and closes the exit dialog; a swipe does nothing.
  engine::Element& exit = *scene->layout.exitDialog;
  scene->input.PressBack();
  scene->Frame();
  EXPECT_TRUE(exit.ActiveSelf());
  Settle();
  scene->input.PressBack();
  scene->Frame();
  // Opening shows the dialog within the frame, whereas closing is given time to run before the
  // check.
  Settle();
  EXPECT_FALSE(exit.ActiveSelf());
  EXPECT_EQ(Page(PageId::Start).anchoredPosition.x, 0.0f);
  scene->input.ReportSwipeRight();
  scene->Frame();
  EXPECT_FALSE(exit.ActiveSelf());

  // With the information popup up, the back key only closes it; a swipe goes back a page.
  Go(PageId::Info);
  menu().ShowInfoPopup("hello");
  scene->input.PressBack();
  scene->Frame();
  EXPECT_FALSE(menu().GetPopups().InfoPopup->ActiveSelf());
  EXPECT_EQ(menu().CurrentPageName(), "info");
  menu().ShowInfoPopup("hello");
  scene->input.ArmSwipe();
  scene->input.ReportSwipeRight();
  scene->Frame();
  EXPECT_EQ(menu().CurrentPageName(), "start");
  // The swipe changed the page without touching the popup, the reverse of what the back key did
  // above.
  EXPECT_TRUE(menu().GetPopups().InfoPopup->ActiveSelf());
}

TEST_F(MenuControllerTest, ExitByNameAndLinksLogFirst) {
  menu().ShowExitDialog();
  Settle();
  EXPECT_TRUE(scene->layout.exitDialog->ActiveSelf());
  scene->root.Get<engine::Button>("Overlays/ExitDialog/No").Click();
  Settle();
  EXPECT_FALSE(scene->layout.exitDialog->ActiveSelf());

  std::vector<std::string> opened;
  MenuController::Hooks hooks;
  hooks.openUrl = [&](const std::string& url) {
    // The event is already logged when the link opens.
    EXPECT_FALSE(scene->recordedEvents.Events().empty());
    opened.push_back(url);
    return true;
  };
  menu().SetHooks(hooks);
  // Events from loading and from the dialog are emptied out first. The opener's check for the
  // first link can then pass only on an event logged since, and the count below covers just the
  // two links.
  scene->recordedEvents.TakeEvents();
  menu().OpenDiscord();
  menu().OpenTOS();
  auto events = scene->recordedEvents.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "open_url");
  EXPECT_EQ(events[0].params, (AnalyticsParams{{"target", std::string("discord")}}));
  EXPECT_EQ(events[1].params, (AnalyticsParams{{"target", std::string("terms_of_service")}}));
  ASSERT_EQ(opened.size(), 2u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
}

TEST(MenuControllerLinks, ALinkThatDidNotOpenNamesItsAddress) {
  const struct {
    const char* name;
    std::function<bool(const std::string&)> opener;
    bool popup;
  } cases[] = {
      {"no opener", nullptr, true},
      {"the opener failed", [](const std::string&) { return false; }, true},
      {"the link opened", [](const std::string&) { return true; }, false},
  };
  for (const auto& c : cases) {
    // Declared before the scene, so it is destroyed after it and the directory outlasts its user.
    test::TempDir dir;
    MainSceneOptions options = test::TestOptions(dir.path());
    // The opener goes in through the options, so each case needs a scene built for it. A null one
    // becomes an empty function, which must lead to the same popup as an opener that returns
    // false.
    options.openUrl = c.opener;
    MainScene scene(options);
    scene.statsController.AcceptTOS(true);
    scene.Load();
    scene.Run(1.0);
    scene.menuController.OpenDiscord();
    const auto& popups = scene.menuController.GetPopups();
    EXPECT_EQ(popups.InfoPopup->ActiveSelf(), c.popup) << c.name;
    if (c.popup) {
      const std::string& text = popups.InfoPopupText->Text();
      EXPECT_NE(text.find("could not be opened"), std::string::npos) << text;
      EXPECT_NE(text.find("https://"), std::string::npos) << text;
    }
  }
}

TEST_F(MenuControllerTest, ItemDialogsShowThePictureAndDestructiveOnesTheDangerColour) {
  const auto& popups = menu().GetPopups();
  engine::Label& text = *popups.DialogPopupText;
  // Size and colour are taken before any dialog is shown, as the plain state that later dialogs
  // must restore.
  const engine::Vec2 plainSize = text.sizeDelta;
  const auto gold = popups.DialogPopupBtn->background;
  Items::Item item;
  item.sprite = "short_sword";
  ItemDialog::Offer(menu(), item, "Short sword", "Buy", [] {});
  EXPECT_TRUE(popups.DialogPopupPicture->ActiveSelf());
  EXPECT_EQ(popups.DialogPopupPictureImage->Sprite(), ItemCatalogue::SpritePath("short_sword"));
  // The text makes room for the picture beside it, within the same panel.
  EXPECT_LT(text.sizeDelta.x, plainSize.x);
  EXPECT_GT(text.anchoredPosition.x, 0.0f);

  // All dialogs share one popup, so this one must undo the picture and the narrowed text left by
  // the offer.
  menu().ShowDialog("Erase everything?", "Yes", [] {}, {.danger = true, .picture = {}});
  EXPECT_FALSE(popups.DialogPopupPicture->ActiveSelf());
  EXPECT_EQ(text.sizeDelta, plainSize);
  // Without this check, a missing colour would also count as different from gold.
  ASSERT_TRUE(popups.DialogPopupBtn->background.has_value());
  EXPECT_NE(popups.DialogPopupBtn->background, gold);
  menu().ShowDialog("Buy it?", "Buy", [] {});
  EXPECT_EQ(popups.DialogPopupBtn->background, gold);
}

TEST_F(MenuControllerTest, DialogButtonCarriesOnlyTheLatestAction) {
  engine::Button& button = *menu().GetPopups().DialogPopupBtn;
  int first = 0, second = 0;
  // Each lambda holds its own counter's address, so one click shows which actions are still
  // attached to the button.
  for (int* counter : {&first, &second}) menu().ShowDialog("question", "YES", [counter] { ++*counter; });
  button.Click();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  menu().ShowBlacksmithStatus("done");
  // Hiding the dialog must take the blacksmith status down with it.
  menu().HideDialogPopup();
  EXPECT_FALSE(menu().GetPopups().blacksmithStatus->ActiveSelf());
}

TEST_F(MenuControllerTest, EveryPageHasItsBlockAndWayBack) {
  for (const PageInfo& info : kPageTable) {
    std::string name = info.name;
    if (name == "start") continue;
    Go(info.id);
    ASSERT_EQ(menu().CurrentPageName(), name);
    EXPECT_EQ(scene->PageOf(info.id).Status().Parts().levelText->Text(), scene->localisation.Get("LEVEL") + ": 1")
        << name;
    scene->PageOf(info.id).BackButton()->Click();
    Settle();
    // Only leaving the page is checked, since the way back need not lead to the start page; the
    // next line then returns there for the following round.
    EXPECT_NE(menu().CurrentPageName(), name) << name;
    if (menu().CurrentPageName() != "start") Go(PageId::Start);
  }
}

}  // namespace
}  // namespace vornak

namespace vornak {
namespace {

TEST(BackSwipeTest, EverySwipeGoesBackOnePage) {
  test::TestScene scene;
  scene->statsController.AcceptTOS(true);
  scene->Load();
  scene->Run(1.0);
  // Sends a real pointer gesture, 500 units to the right at constant height in 0.2 seconds,
  // instead of reporting a finished swipe to the input.
  auto swipe = [&] {
    // Stamps begin at the scene's current time, so the second swipe is later than the first.
    double now = scene->scheduler.Time();
    scene->pointer.PointerDown({-350.0f, -200.0f}, now);
    scene->pointer.PointerMove({-100.0f, -200.0f}, now + 0.1);
    scene->pointer.PointerUp({150.0f, -200.0f}, now + 0.2);
    scene->Frame();
    scene->Run(1.0);
  };
  scene->menuController.GoToMenu(PageId::Monsters);
  scene->Run(1.0);
  scene->menuController.GoToMenu(PageId::Fight);
  scene->Run(1.0);
  swipe();
  EXPECT_EQ(scene->menuController.CurrentPageName(), "monsters");
  // The second swipe follows with no other input between, so it fails if the first leaves the
  // gesture unable to fire again.
  swipe();
  EXPECT_EQ(scene->menuController.CurrentPageName(), "start");
}

}  // namespace
}  // namespace vornak
