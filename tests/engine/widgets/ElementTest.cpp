// The element tree: placement on the canvas, shown/hidden announcements, lookup and editing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/Label.h"

namespace vornak::engine {
namespace {

// Compares with a small tolerance because the rectangles come from float arithmetic; the label
// tells which case failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

TEST(ElementTest, LocalRectFollowsAnchorsPivotPositionAndSize) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;
  };
  const Rect parent{0.0f, 0.0f, 1000.0f, 2000.0f};
  // The size is the anchor span plus the size delta, and the pivot sits at the same fraction of
  // that span, moved by the position. For "partial anchors", x spans 250 to 750, so the width is
  // 500 + 20 = 520. The pivot of 1 lies at 750 - 5 = 745, which puts the left edge at 225.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {450, 950, 100, 100}},
      {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 100}, {460, 930, 100, 100}},
      {"corner anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 60}, {5, 5, 50, 60}},
      {"hanging from the top left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100}, {10, 1890, 200, 100}},
      {"pivot off centre on a corner", {1, 0}, {1, 0}, {0.2f, 0.8f}, {0, 0}, {100, 50}, {980, -40, 100, 50}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 2000}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 900, 1800}},
      {"stretch, left pivot keeps the left edge", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-100, 0}, {0, 0, 900, 2000}},
      {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1850, 1000, 150}},
      {"partial anchors", {0.25f, 0}, {0.75f, 0.5f}, {1, 0}, {-5, 7}, {20, 10}, {225, 7, 520, 1010}},
  };
  for (const Case& c : cases) {
    Element e("e");
    e.anchorMin = c.anchorMin;
    e.anchorMax = c.anchorMax;
    e.pivot = c.pivot;
    e.anchoredPosition = c.pos;
    e.sizeDelta = c.size;
    ExpectRect(e.LocalRect(parent), c.expected, c.what);
  }
}

TEST(ElementTest, PagesAreOnOrOffTheScreenByTheirPosition) {
  struct Case {
    Vec2 pos;
    Rect expected;
  };
  // The canvas has its origin in the centre, so it reaches from -540 to 540 across. A page moved
  // by 1115 starts at 1115 - 540 = 575, beyond the right edge.
  const Case cases[] = {
      {{0, 0}, kCanvas},
      {{1115, 0}, {575, -1080, 1080, 2160}},     // just off to the right
      {{-1115, 0}, {-1655, -1080, 1080, 2160}},  // just off to the left
      {{0, 2160}, {-540, 1080, 1080, 2160}},     // above
  };
  for (const Case& c : cases) {
    Element page("Page");
    page.sizeDelta = {1080, 2160};
    page.anchoredPosition = c.pos;
    ExpectRect(page.CanvasRect(kCanvas), c.expected, "page at x " + std::to_string(c.pos.x));
    const bool onScreen = c.pos.x == 0 && c.pos.y == 0;
    const Rect r = page.CanvasRect(kCanvas);
    // The comparisons are strict so that touching edges do not count as overlap: the page above
    // starts at y 1080, exactly where the canvas ends.
    const bool overlaps = r.x < kCanvas.x + kCanvas.width && r.x + r.width > kCanvas.x &&
                          r.y < kCanvas.y + kCanvas.height && r.y + r.height > kCanvas.y;
    EXPECT_EQ(overlaps, onScreen);
  }
}

TEST(ElementTest, ScaleAppliesAroundThePivotToTheWholeSubtree) {
  // A half-size root around the canvas centre, a child in its lower left corner, and a grandchild
  // that doubles itself around its own centre.
  Element root("Root");
  root.sizeDelta = {1000, 1000};
  root.scale = {0.5f, 0.5f};
  auto& child = root.Add<Element>("Child");
  child.anchorMin = child.anchorMax = child.pivot = {0, 0};
  child.anchoredPosition = {100, 100};
  child.sizeDelta = {200, 200};
  auto& grandchild = child.Add<Element>("Grandchild");
  grandchild.anchorMin = {0, 0};
  grandchild.anchorMax = {1, 1};
  grandchild.sizeDelta = {0, 0};
  grandchild.scale = {2, 2};

  ExpectRect(root.CanvasRect(kCanvas), {-250, -250, 500, 500}, "root");
  // Laid out from the root's unscaled corner at -500, the child starts at -400 with size 200.
  // Halving around the canvas centre gives -200 and 100.
  ExpectRect(child.CanvasRect(kCanvas), {-200, -200, 100, 100}, "child");
  // The grandchild fills the child, from -400 to -200. Doubling around its centre at -300 gives
  // -500 to -100, and the root's half scale then gives -250 to -50.
  ExpectRect(grandchild.CanvasRect(kCanvas), {-250, -250, 200, 200}, "grandchild");
  // Children lay out in the unscaled rectangle: scale is drawing, not layout.
  ExpectRect(grandchild.LayoutRect(kCanvas), {-400, -400, 200, 200}, "grandchild layout");
  // The drawn size over the laid-out one multiplies down the chain.
  EXPECT_EQ(child.CanvasScale(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(grandchild.CanvasScale(), (Vec2{1, 1}));

  // A stretched, off-centre pivot: only x doubles, from the root's left edge.
  Element wide("Wide");
  wide.pivot = {0, 0.5f};
  wide.anchoredPosition = {100, 0};
  wide.sizeDelta = {200, 100};
  wide.scale = {2, 1};
  auto& inner = wide.Add<Element>("Inner");
  inner.sizeDelta = {50, 50};
  ExpectRect(wide.CanvasRect(kCanvas), {100, -50, 400, 100}, "wide");
  // The laid-out parent spans 100 to 300, so the inner element spans 175 to 225. Doubling the
  // distances from the pivot at x 100 gives 250 to 350.
  ExpectRect(inner.CanvasRect(kCanvas), {250, -25, 100, 50}, "inner");
  EXPECT_EQ(inner.CanvasScale(), (Vec2{2, 1}));
}

// Records the announcements each element receives.
struct Announcements {
  std::vector<std::string> log;
  // The handlers keep references to this object and to the element, so both must stay in place for
  // as long as visibility can change.
  void Watch(Element& e) {
    e.onEnable.push_back([this, &e] { log.push_back("+" + e.Name()); });
    e.onDisable.push_back([this, &e] { log.push_back("-" + e.Name()); });
  }
};

TEST(ElementTest, VisibilityChangesAreAnnouncedToEveryoneTheyReach) {
  Element root("Root");
  auto& page = root.Add<Element>("Page");
  auto& shown = page.Add<Element>("Shown");
  auto& hidden = page.Add<Element>("Hidden");
  auto& deep = shown.Add<Element>("Deep");
  // Hidden before the watching starts, so this change is not in the log.
  hidden.SetActive(false);
  Announcements a;
  for (Element* e : {&page, &shown, &hidden, &deep}) a.Watch(*e);

  page.SetActive(false);
  // Announcements go from parent to child, finishing one branch before the next. The hidden
  // element was not visible before, so it has nothing to announce.
  EXPECT_EQ(a.log, (std::vector<std::string>{"-Page", "-Shown", "-Deep"}));
  EXPECT_FALSE(deep.ActiveInHierarchy());
  // Hiding an ancestor leaves the element's own flag alone, which is how the old state returns
  // when the page is shown again.
  EXPECT_TRUE(deep.ActiveSelf());

  a.log.clear();
  hidden.SetActive(true);  // under a hidden page: nothing becomes visible
  page.SetActive(false);   // no change
  EXPECT_TRUE(a.log.empty());

  page.SetActive(true);
  // The flag set under the hidden page takes effect only now, and Hidden comes last because it is
  // the page's second child.
  EXPECT_EQ(a.log, (std::vector<std::string>{"+Page", "+Shown", "+Deep", "+Hidden"}));
  EXPECT_TRUE(hidden.ActiveInHierarchy());
}

TEST(ElementTest, AHandlerMayChangeTheChildrenItIsAnnouncedWith) {
  Element root("Root");
  auto& list = root.Add<Element>("List");
  list.Add<Element>("Old");
  // The handler removes the children while their parent is being announced, so the walk must not
  // hold on to a child list taken before the handler ran.
  list.onEnable.push_back([&list] {
    list.RemoveAllChildren();
    list.Add<Element>("New");
  });
  // Elements start active, so it has to be switched off first for the next call to be a change
  // that triggers the handler.
  list.SetActive(false);
  list.SetActive(true);
  ASSERT_EQ(list.Children().size(), 1u);
  EXPECT_EQ(list.Children()[0]->Name(), "New");
}

TEST(ElementTest, FindsByPathAndFailsLoudly) {
  Element root("Root");
  auto& page = root.Add<Element>("Page");
  auto& button = page.Add<Button>("Play");
  page.Add<Label>("Title");

  EXPECT_EQ(&root.Find("Page/Play"), &button);
  EXPECT_EQ(&root.Get<Button>("Page/Play"), &button);
  EXPECT_EQ(button.Path(), "Root/Page/Play");
  EXPECT_EQ(root.TryFind("Page/Nope"), nullptr);
  // A path that continues below an element without children gives null, just like a wrong name.
  EXPECT_EQ(root.TryFind("Page/Play/Deeper"), nullptr);
  try {
    root.Find("Page/Nope");
    FAIL() << "no throw";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Page/Nope"), std::string::npos);
  }
  // The element exists but is a Label, and a wrong type is reported with the same exception as a
  // missing path.
  EXPECT_THROW(root.Get<Button>("Page/Title"), std::out_of_range);
}

TEST(ElementTest, ChildrenCanBeAdoptedReorderedAndRemoved) {
  Element root("Root");
  root.Add<Element>("A");
  auto& b = root.Add<Element>("B");
  root.Add<Element>("C");
  auto names = [&root] {
    std::string s;
    for (const auto& child : root.Children()) s += child->Name();
    return s;
  };

  b.SetSiblingIndex(0);
  EXPECT_EQ(names(), "BAC");
  // An index past the end is clamped to the last place, which is 2 among three children.
  b.SetSiblingIndex(99);
  EXPECT_EQ(names(), "ACB");
  EXPECT_EQ(b.SiblingIndex(), 2u);

  auto orphan = std::make_unique<Element>("D");
  // Ownership moves to the parent, which appends the element at the end. The returned reference is
  // the way to reach it, as the moved pointer is now empty.
  Element& d = root.Adopt(std::move(orphan));
  EXPECT_EQ(d.Parent(), &root);
  EXPECT_EQ(names(), "ACBD");

  root.RemoveChild(b);
  EXPECT_EQ(names(), "ACD");
  Element stranger("X");
  EXPECT_THROW(root.RemoveChild(stranger), std::invalid_argument);

  auto& a = root.Find("A");
  auto taken = std::make_unique<Element>("E");
  taken->Add<Element>("F");
  // The adopted element brings its own subtree along, so F can be reached from the new root by its
  // full path.
  Element& e = a.Adopt(std::move(taken));
  EXPECT_THROW(root.Adopt(nullptr), std::invalid_argument);
  EXPECT_EQ(&root.Find("A/E/F"), &e.Find("F"));
  root.RemoveAllChildren();
  EXPECT_TRUE(root.Children().empty());
}

}  // namespace
}  // namespace vornak::engine
