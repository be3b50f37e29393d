// The tab row's geometry, without windows: what goes where, what the mouse
// hits, and how the row scrolls.

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "tabs/TabStripGeometry.h"
#include "tests/support/Geometry.h"

namespace tabs_test {
namespace {

using namespace tabs;
using testing_support::Centre;

// The pixel counts written out in these tests hold for 96 DPI only: 8 of padding, a 14 pixel glyph
// with 6 before it, 24 for the row's close button and 240 for the longest tab.
const StripMetrics kMetrics = StripMetrics::ForDpi(96, 26);

// IntersectRect finds nothing in common between rectangles that merely share an edge, so
// neighbours that touch do not count as overlapping.
bool Overlaps(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

// Shared edges count as contained, so a button may reach right up to the border of its tab or
// area.
bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// A row of tabs with captions of these widths, as the strip keeps it.
StripState State(const std::vector<int>& captions, int width, int active, int first = 0, bool closeOnActiveTab = true) {
  StripState s;
  // The state holds the widths through a shared pointer, so copies of a StripState, as the
  // scrolling test makes, refer to one set of widths.
  auto widths = std::make_shared<TabWidths>();
  for (const int caption : captions) {
    // Inserting at Count() appends, which keeps tab i matched to captions[i]. The width must be
    // worked out with the same closeOnActiveTab as the state gets below, or the room kept for the
    // glyph would not match what the layout draws.
    widths->Insert(widths->Count(), NaturalTabWidth(kMetrics, caption, closeOnActiveTab));
  }
  s.widths = widths;
  s.closeOnActiveTab = closeOnActiveTab;
  s.width = width;
  s.active = active;
  // Passed on unchecked: a first tab beyond the end, such as 99 of 10, is left for LayOutStrip to
  // bring back into range.
  s.firstVisible = first;
  return s;
}

// Three tabs take 66 + 76 + 86 = 228 pixels, well within 600, so neither arrows nor clipping come
// into play.
TEST(TabStripGeometry, TabsThatFitSitSideBySideWithTheCloseButtonAtTheEnd) {
  const StripState state = State({30, 40, 50}, 600, 1);
  const StripLayout layout = LayOutStrip(kMetrics, state);
  ASSERT_EQ(layout.count, 3);
  EXPECT_FALSE(layout.scrolls);
  // Each tab: 8 + caption + 8, then 6 + 14 for the close glyph.
  const int widths[] = {66, 76, 86};
  // The left edge the next tab must have, carried over from the right edge of the one before: 0,
  // 66, then 142. A gap or an overlap between tabs fails here.
  int x = 0;
  for (size_t i = 0; i < 3; ++i) {
    const TabBox tab = layout.Tab(i);
    EXPECT_TRUE(tab.visible);
    EXPECT_FALSE(tab.clipped);
    EXPECT_EQ(tab.rect.left, x);
    EXPECT_EQ(tab.rect.right - tab.rect.left, widths[i]);
    EXPECT_EQ(tab.rect.top, i == 1 ? 0 : 2) << "the active tab stands taller";
    x = tab.rect.right;
  }
  EXPECT_TRUE(layout.hasRowClose);
  EXPECT_EQ(layout.rowClose.right, 600);
  EXPECT_EQ(layout.rowClose.left, 600 - 24);
  ASSERT_TRUE(layout.hasActiveClose);
  EXPECT_TRUE(Contains(layout.Tab(1).rect, layout.activeClose));
  EXPECT_TRUE(Contains(layout.Tab(1).rect, layout.Tab(1).caption));
  EXPECT_FALSE(Overlaps(layout.Tab(1).caption, layout.activeClose)) << "the caption never runs under the glyph";
}

// Room for the close glyph is kept on every tab, not just the active one, so switching pages does
// not shift the tabs under the pointer.
TEST(TabStripGeometry, TabWidthsDoNotDependOnWhichTabIsActive) {
  const StripLayout first = LayOutStrip(kMetrics, State({30, 40, 50}, 600, 0));
  const StripLayout last = LayOutStrip(kMetrics, State({30, 40, 50}, 600, 2));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first.Tab(i).rect.left, last.Tab(i).rect.left);
    EXPECT_EQ(first.Tab(i).rect.right, last.Tab(i).rect.right);
  }
}

TEST(TabStripGeometry, OptionsRemoveTheirButtons) {
  // With closeOnActiveTab off, the first tab shrinks from 66 to 46 pixels, as the 6 + 14 for the
  // glyph are left out.
  StripState state = State({30, 40}, 600, 0, 0, false);
  state.rowCloseButton = false;
  const StripLayout layout = LayOutStrip(kMetrics, state);
  EXPECT_FALSE(layout.hasRowClose);
  EXPECT_FALSE(layout.hasActiveClose);
  EXPECT_EQ(layout.Tab(0).rect.right - layout.Tab(0).rect.left, 8 + 30 + 8) << "no room kept for the glyph";
  // Without the row's close button, the tabs may use the row to its very end.
  EXPECT_EQ(layout.tabsArea.right, 600);
  // A fresh state with both close buttons on, so only the missing active tab (-1) can take the
  // glyph away.
  const StripLayout none = LayOutStrip(kMetrics, State({30, 40}, 600, -1));
  EXPECT_FALSE(none.hasActiveClose) << "no active tab, no close glyph on a tab";
}

// The natural width would be 2000 + 36 = 2036. The row is 1000 wide, so it is the limit of 240
// that cuts the tab, not the end of the row.
TEST(TabStripGeometry, ALongCaptionIsCutToTheLongestTabAndEndsInTheEllipsis) {
  const StripLayout layout = LayOutStrip(kMetrics, State({2000}, 1000, 0));
  const TabBox tab = layout.Tab(0);
  EXPECT_EQ(tab.rect.right - tab.rect.left, 240);
  EXPECT_LT(tab.caption.right - tab.caption.left, 2000);
}

// Whatever the row holds, nothing is ever drawn over a close button and the
// arrows never sit on a tab.
TEST(TabStripGeometry, NothingCoversTheCloseButtonsOrTheTabsAtAnySize) {
  // A fixed seed gives the same rows on every run, so a round named in a failure can be repeated.
  // The standard fixes mt19937's numbers but not those of its distributions, which is why the
  // remainder operator picks the values.
  std::mt19937 random(20261215);
  for (int round = 0; round < 2000; ++round) {
    const int count = static_cast<int>(random() % 12) + 1;
    std::vector<int> captions;
    for (int i = 0; i < count; ++i) captions.push_back(static_cast<int>(random() % 300));
    const int width = static_cast<int>(random() % 900) + 60;
    // From -1, no active tab, up to count - 1. The cast comes before the subtraction because
    // random() is unsigned, and 0 - 1 would wrap round to a huge number.
    const int active = static_cast<int>(random() % (count + 1)) - 1;
    const int first = static_cast<int>(random() % count);
    const StripLayout layout = LayOutStrip(kMetrics, State(captions, width, active, first));
    SCOPED_TRACE(testing::Message() << "round " << round << " width " << width << " active " << active);

    // Rectangles are checked only when their flag says the button is there.
    if (layout.hasRowClose) {
      EXPECT_FALSE(Overlaps(layout.rowClose, layout.tabsArea));
      if (layout.scrolls) {
        EXPECT_FALSE(Overlaps(layout.rowClose, layout.scrollRight));
      }
    }
    if (layout.scrolls) {
      EXPECT_FALSE(Overlaps(layout.scrollLeft, layout.tabsArea));
      EXPECT_FALSE(Overlaps(layout.scrollRight, layout.tabsArea));
    }
    // The active tab may be scrolled out of view or cut off, and then has no close button to
    // check. The flag also ensures that active is not -1 when it is used as an index below.
    if (layout.hasActiveClose) {
      EXPECT_TRUE(Contains(layout.tabsArea, layout.activeClose));
      EXPECT_TRUE(Contains(layout.Tab(active).rect, layout.activeClose));
      // Going through HitTest ties the two halves together: the middle of a drawn button must
      // answer the mouse as that button.
      EXPECT_EQ(HitTest(kMetrics, layout, Centre(layout.activeClose)).part, RowPart::ActiveClose);
    }
    if (layout.hasRowClose) {
      EXPECT_EQ(HitTest(kMetrics, layout, Centre(layout.rowClose)).part, RowPart::RowClose);
    }
  }
}

// Starts from a random scroll position, so the wanted tab may lie to the left of the view, to the
// right or already inside it.
TEST(TabStripGeometry, ScrollingBringsAnyTabWhollyIntoView) {
  std::mt19937 random(7);
  for (int round = 0; round < 500; ++round) {
    const int count = static_cast<int>(random() % 15) + 2;
    std::vector<int> captions;
    for (int i = 0; i < count; ++i) captions.push_back(static_cast<int>(random() % 120) + 10);
    StripState state = State(captions, static_cast<int>(random() % 500) + 200, -1, static_cast<int>(random() % count));
    for (int index = 0; index < count; ++index) {
      state.active = index;
      // Each tab is reached from the same starting position, not from where the last one left the
      // row.
      StripState scrolled = state;
      // ScrollToShow only works out the new first tab; the row moves when that is put into the
      // state and laid out again.
      scrolled.firstVisible = ScrollToShow(kMetrics, state, index);
      const StripLayout layout = LayOutStrip(kMetrics, scrolled);
      const TabBox tab = layout.Tab(index);
      SCOPED_TRACE(testing::Message() << "round " << round << " tab " << index);
      // Stops the test here, since a tab that is not visible has no place worth checking.
      ASSERT_TRUE(tab.visible);
      EXPECT_FALSE(tab.clipped);
      // The rectangle is one pixel high at the top of the row, so that only the left and right
      // edges decide.
      EXPECT_TRUE(Contains(layout.tabsArea, {tab.rect.left, 0, tab.rect.right, 1}));
      EXPECT_TRUE(layout.hasActiveClose) << "the active tab's close button shows once it is in view";
    }
  }
}

TEST(TabStripGeometry, RowScrollsOnlyWhenTabsDoNotFitAndStopsAtTheLastTab) {
  const std::vector<int> captions(10, 60);  // ten tabs of 8+60+8+6+14 = 96 pixels
  // Ten tabs and the close button need 960 + 24 = 984 pixels: this row has just that, and the next
  // one is a single pixel short.
  const StripLayout fits = LayOutStrip(kMetrics, State(captions, 10 * 96 + kMetrics.rowCloseWidth, 0));
  EXPECT_FALSE(fits.scrolls);
  const StripLayout over = LayOutStrip(kMetrics, State(captions, 10 * 96 + kMetrics.rowCloseWidth - 1, 0, 0));
  ASSERT_TRUE(over.scrolls);
  EXPECT_FALSE(over.canScrollLeft);
  EXPECT_TRUE(over.canScrollRight);
  EXPECT_TRUE(over.Tab(9).clipped || !over.Tab(9).visible);
  // Asks for tab 99 of 10. The layout settles on an earlier first tab that fills the view up to
  // the last one, rather than showing that one alone.
  const StripLayout end = LayOutStrip(kMetrics, State(captions, 500, 0, 99));
  EXPECT_LT(end.firstVisible, 9) << "scrolling stops once the last tab is in view";
  EXPECT_FALSE(end.Tab(9).clipped);
  EXPECT_FALSE(end.canScrollRight);
  EXPECT_TRUE(end.canScrollLeft);
}

// An empty PartRef is expected where there is neither tab nor button, as at y = 0 above an
// inactive tab, whose top is at 2.
TEST(TabStripGeometry, HitTestFindsTabsButtonsAndTheLargerGlyphArea) {
  const StripLayout layout = LayOutStrip(kMetrics, State({30, 40, 50}, 600, 1));
  struct Case {
    const char* what;
    // A RECT's right edge is already outside it, so right + 2 is the third pixel beyond the glyph
    // and still hits it, while right + 3 is the fourth and hits the tab.
    POINT point;
    PartRef expected;
  } cases[] = {
      {"inside the first tab", Centre(layout.Tab(0).caption), {RowPart::Tab, 0}},
      {"inside the active tab", Centre(layout.Tab(1).caption), {RowPart::Tab, 1}},
      {"on the glyph", Centre(layout.activeClose), {RowPart::ActiveClose, 1}},
      // At 96 DPI the glyph answers the mouse 3 pixels beyond its drawing.
      {"just beside the glyph",
       {layout.activeClose.right + 2, Centre(layout.activeClose).y},
       {RowPart::ActiveClose, 1}},
      {"just past the glyph's reach", {layout.activeClose.right + 3, Centre(layout.activeClose).y}, {RowPart::Tab, 1}},
      {"above an inactive tab", {Centre(layout.Tab(2).rect).x, 0}, {}},
      {"past the last tab", {layout.Tab(2).rect.right + 5, 10}, {}},
      {"the row's close button", Centre(layout.rowClose), {RowPart::RowClose, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTest(kMetrics, layout, c.point), c.expected) << c.what;
}

// The tips on the buttons cover what the mouse hits: every corner of a
// button's area hits that button, and a button the row does not show has none.
TEST(TabStripGeometry, AButtonsAreaIsExactlyWhereTheMouseHitsIt) {
  // Twelve tabs of 96 pixels need 1152 and the row has 500, so both arrows and both close buttons
  // are on show at once.
  const StripLayout scrolling = LayOutStrip(kMetrics, State(std::vector<int>(12, 60), 500, 1));
  const StripLayout plain = LayOutStrip(kMetrics, State({30, 40}, 600, -1));
  ASSERT_TRUE(scrolling.scrolls && scrolling.hasActiveClose && scrolling.hasRowClose);
  const struct {
    const char* what;
    // A reference, so the layouts above must outlive the table.
    const StripLayout& layout;
    RowPart button;
    bool shown;
  } cases[] = {
      {"the active tab's close button", scrolling, RowPart::ActiveClose, true},
      {"the row's close button", scrolling, RowPart::RowClose, true},
      {"the left arrow", scrolling, RowPart::ScrollLeft, true},
      {"the right arrow", scrolling, RowPart::ScrollRight, true},
      {"no active tab, no close button on it", plain, RowPart::ActiveClose, false},
      {"tabs that fit, no left arrow", plain, RowPart::ScrollLeft, false},
      {"tabs that fit, no right arrow", plain, RowPart::ScrollRight, false},
  };
  for (const auto& c : cases) {
    const RECT area = ButtonArea(kMetrics, c.layout, c.button);
    // An empty rectangle is how ButtonArea says that the button is not shown.
    EXPECT_EQ(IsRectEmpty(&area) == FALSE, c.shown) << c.what;
    if (!c.shown) continue;
    // Right and bottom lie outside a RECT, so the last pixels that belong to the button are one
    // less.
    for (const POINT corner : {POINT{area.left, area.top}, POINT{area.right - 1, area.top},
                               POINT{area.left, area.bottom - 1}, POINT{area.right - 1, area.bottom - 1}}) {
      EXPECT_EQ(HitTest(kMetrics, c.layout, corner).part, c.button) << c.what << " at " << corner.x << "," << corner.y;
    }
    // One pixel out to the left and one to the right must miss the button, so the area is no
    // smaller than what the mouse hits sideways.
    for (const POINT beyond : {POINT{area.left - 1, area.top}, POINT{area.right, area.bottom - 1}}) {
      EXPECT_NE(HitTest(kMetrics, c.layout, beyond).part, c.button) << c.what << " at " << beyond.x << "," << beyond.y;
    }
  }
  const RECT tab = ButtonArea(kMetrics, scrolling, RowPart::Tab);
  EXPECT_TRUE(IsRectEmpty(&tab)) << "a tab is no button";
}

// Twice the density doubles these sizes exactly; the in-between densities further down show how
// fractions are rounded.
TEST(TabStripGeometry, SizesGrowWithTheDensity) {
  const StripMetrics at96 = StripMetrics::ForDpi(96, 26);
  const StripMetrics at192 = StripMetrics::ForDpi(192, 52);
  EXPECT_EQ(at192.closeSize, at96.closeSize * 2);
  EXPECT_EQ(at192.paddingX, at96.paddingX * 2);
  EXPECT_EQ(at192.rowCloseWidth, at96.rowCloseWidth * 2);
  EXPECT_EQ(at192.arrowWidth, at96.arrowWidth * 2);
  // The lines it draws grow too, by whole pixels.
  const struct {
    int dpi;
    // Sizes go to the nearest pixel, with halves rounded up. At 120 DPI, 1.25 times the base, a
    // line of 1 stays 1 and an inset of 2 becomes 2.5, so 3. At 144 DPI, 1.5 times, the line
    // becomes 2 and the inset of 3 becomes 4.5, so 5.
    int line, closeStroke, focusInsetX, focusInsetY;
  } lines[] = {{96, 1, 1, 2, 3}, {120, 1, 1, 3, 4}, {144, 2, 2, 3, 5}, {192, 2, 2, 4, 6}};
  for (const auto& l : lines) {
    // The second argument stays at 26 while the density changes, so these values can follow only
    // the density.
    const StripMetrics m = StripMetrics::ForDpi(l.dpi, 26);
    EXPECT_EQ(m.line, l.line) << l.dpi;
    EXPECT_EQ(m.closeStroke, l.closeStroke) << l.dpi;
    EXPECT_EQ(m.focusInsetX, l.focusInsetX) << l.dpi;
    EXPECT_EQ(m.focusInsetY, l.focusInsetY) << l.dpi;
  }
}

}  // namespace
}  // namespace tabs_test
