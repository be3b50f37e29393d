// The tab row under the settings a user may have: a window narrowed until
// the tabs no longer fit, the mouse wheel over a row that scrolls, and high
// contrast, switched while the row is on screen.

#include <windows.h>

#include <vector>

#include "HostForm.h"
#include "forms/Application.h"
#include "forms/SystemSettings.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::Pump;

using TabStripTest = WithHostForm;

bool WhollyInView(const StripLayout& layout, int tab) {
  const TabBox& box = layout.tabs[static_cast<size_t>(tab)];
  return box.visible && !box.clipped && box.rect.left >= layout.tabsArea.left &&
         box.rect.right <= layout.tabsArea.right;
}

TEST_F(TabStripTest, ANarrowerWindowKeepsTheActiveTabInView) {
  AddPages(2);
  const int last = form->Pages->PageCount() - 1;
  const struct {
    int active;
    int clientWidth;  // at 96 DPI
  } steps[] = {{last, 600}, {last, 300}, {last, 200}, {2, 200}, {2, 450}, {last, 260}, {0, 260}, {0, 600}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "tab " << step.active << " active, " << step.clientWidth << " wide");
    form->Pages->SetActivePageIndex(step.active);
    form->SetClientWidth(form->ScaleFromDesign(step.clientWidth));
    Pump();
    const StripLayout layout = Layout();
    if (step.clientWidth <= 300) {
      EXPECT_TRUE(layout.scrolls) << "the tabs do not fit";
    }
    EXPECT_TRUE(WhollyInView(layout, step.active));
  }
}

// The wheel reaches the row as Windows may send it: to the window with the
// focus (here the form), recording that the pointer was over the row. The
// application's own loop takes it as it takes every message. (The real
// pointer is left alone: on a screen shared with other programs' windows,
// where it lands is not this test's to say.)
void Wheel(const THostForm& form, const TTabStrip& strip, int delta, bool horizontal = false) {
  POINT over = Centre(strip.Layout().tabsArea);
  ClientToScreen(strip.Handle(), &over);
  MSG msg{};
  msg.hwnd = form.Handle();
  msg.message = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
  msg.wParam = MAKEWPARAM(0, delta);
  msg.lParam = MAKELPARAM(over.x, over.y);
  msg.pt = over;
  msg.time = GetTickCount();
  Application->ProcessMessage(msg);
  Pump();
}

TEST_F(TabStripTest, TheWheelOverTheRowScrollsItATabANotchAndNeverChangesThePage) {
  AddPages(20);
  form->Pages->SetActivePageIndex(1);
  ASSERT_TRUE(Layout().scrolls);
  ASSERT_EQ(Strip().FirstVisible(), 0);
  const struct {
    const char* what;
    int delta;
    bool horizontal;
    int firstVisible;
  } turns[] = {
      {"a notch towards the user", -WHEEL_DELTA, false, 1},
      {"two notches at once", -2 * WHEEL_DELTA, false, 3},
      {"a notch away from the user", WHEEL_DELTA, false, 2},
      {"half a notch", -WHEEL_DELTA / 2, false, 2},
      {"and the other half", -WHEEL_DELTA / 2, false, 3},
      {"tilted right", WHEEL_DELTA, true, 4},
      {"tilted left", -WHEEL_DELTA, true, 3},
      {"far back, past the first tab", 10 * WHEEL_DELTA, false, 0},
  };
  for (const auto& turn : turns) {
    Wheel(*form, Strip(), turn.delta, turn.horizontal);
    EXPECT_EQ(Strip().FirstVisible(), turn.firstVisible) << turn.what;
    EXPECT_EQ(form->Pages->ActivePageIndex(), 1) << turn.what;
  }
}

TEST_F(TabStripTest, TheWheelOverARowThatFitsDoesNothing) {
  ASSERT_FALSE(Layout().scrolls);
  for (const int delta : {-WHEEL_DELTA, WHEEL_DELTA}) {
    Wheel(*form, Strip(), delta);
    Wheel(*form, Strip(), delta, true);
    EXPECT_EQ(Strip().FirstVisible(), 0);
    EXPECT_EQ(form->Pages->ActivePageIndex(), 0);
  }
}

// The colours of a tab as painted on screen: inside its body, clear of its
// edges, and the pixels of its caption.
struct PaintedTab {
  COLORREF fill;
  std::vector<COLORREF> caption;
};

PaintedTab ReadTab(const TTabStrip& strip, int index) {
  const TabBox box = strip.Layout().tabs[static_cast<size_t>(index)];
  const HDC dc = GetDC(strip.Handle());
  PaintedTab painted{GetPixel(dc, box.rect.left + 3, box.rect.bottom - 3), {}};
  for (int y = box.caption.top; y < box.caption.bottom; ++y) {
    for (int x = box.caption.left; x < box.caption.right; ++x) painted.caption.push_back(GetPixel(dc, x, y));
  }
  ReleaseDC(strip.Handle(), dc);
  return painted;
}

bool Has(const std::vector<COLORREF>& pixels, COLORREF color) {
  for (const COLORREF pixel : pixels) {
    if (pixel == color) return true;
  }
  return false;
}

// Windows tells the top-level window; the row must hear of it and repaint.
void SettingChanged(const THostForm& form) {
  SendMessageW(form.Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  Pump();
  UpdateWindow(form.Handle());
}

TEST_F(TabStripTest, UnderHighContrastTheRowPaintsOnlySystemColoursAndFollowsTheSwitch) {
  // Page2's layout colours it a light blue.
  const TTabStrip& strip = Strip();
  {
    const HighContrastOverride on(true);
    SettingChanged(*form);
    const PaintedTab active = ReadTab(strip, 0);
    EXPECT_EQ(active.fill, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(Has(active.caption, GetSysColor(COLOR_HIGHLIGHTTEXT))) << "the active caption";
    EXPECT_FALSE(Has(active.caption, RGB(255, 0, 0))) << "not the layout's red";
    const PaintedTab coloured = ReadTab(strip, 2);
    EXPECT_EQ(coloured.fill, GetSysColor(COLOR_BTNFACE)) << "no page colour";
    EXPECT_TRUE(Has(coloured.caption, GetSysColor(COLOR_BTNTEXT)));
  }
  SettingChanged(*form);
  const PaintedTab active = ReadTab(strip, 0);
  EXPECT_NE(active.fill, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_TRUE(Has(active.caption, RGB(255, 0, 0))) << "red again";
  const COLORREF coloured = ReadTab(strip, 2).fill;
  EXPECT_GT(GetBValue(coloured), GetRValue(coloured)) << "the page's blue again, whatever grey shades it";
}

}  // namespace
}  // namespace tabs_test
