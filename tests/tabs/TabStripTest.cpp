// The tab row through real window messages: its buttons acting on release,
// the left and middle buttons, keys, scrolling, and the settings a user may
// have: a window narrowed until the tabs no longer fit, the mouse wheel over
// a row that scrolls, and high contrast, switched while the row is on
// screen.

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "HostForm.h"
#include "forms/Application.h"
#include "forms/SystemSettings.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::ClickAt;
using testing_support::MouseButton;
using testing_support::Press;
using testing_support::PressKey;
using testing_support::Pump;

using TabStrip = WithHostForm;

bool WhollyInView(const StripLayout& layout, int tab) {
  const TabBox box = layout.Tab(tab);
  return box.visible && !box.clipped && box.rect.left >= layout.tabsArea.left &&
         box.rect.right <= layout.tabsArea.right;
}

TEST_F(TabStrip, ANarrowerWindowKeepsTheActiveTabInView) {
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

TEST_F(TabStrip, TheWheelOverTheRowScrollsItATabANotchAndNeverChangesThePage) {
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

TEST_F(TabStrip, TheWheelOverARowThatFitsDoesNothing) {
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
  const TabBox box = strip.Layout().Tab(index);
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

TEST_F(TabStrip, UnderHighContrastTheRowPaintsOnlySystemColoursAndFollowsTheSwitch) {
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

TEST_F(TabStrip, CloseButtonsActOnReleaseInsideAndShowTheirState) {
  form->Pages->SetActivePageIndex(2);
  const RECT glyph = Layout().activeClose;
  const RECT row = Layout().rowClose;
  TTabStrip& strip = Strip();
  // Press, then leave the button before releasing: nothing closes.
  Press(strip, Centre(glyph), Centre(Layout().Tab(0).caption));
  Press(strip, Centre(row), {row.left - 40, 5});
  EXPECT_EQ(form->closeQueries, 0);
  EXPECT_EQ(form->Pages->PageCount(), 3);

  // Hover, then pressed while held.
  SendMessageW(strip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(Centre(row).x, Centre(row).y));
  EXPECT_EQ(strip.HoverItem().part, RowPart::RowClose);
  SendMessageW(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Centre(row).x, Centre(row).y));
  EXPECT_EQ(strip.PressedItem().part, RowPart::RowClose);
  EXPECT_EQ(GetCapture(), strip.Handle());
  SendMessageW(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(Centre(row).x, Centre(row).y));
  EXPECT_EQ(strip.PressedItem().part, RowPart::Row);
  EXPECT_EQ(form->Pages->PageCount(), 2);
}

// The left and middle buttons each remember their own press: a middle click
// made while the left button holds the row's close button leaves that press
// to act on its release.
TEST_F(TabStrip, TheLeftAndMiddleButtonsKeepTheirOwnPresses) {
  form->Pages->SetActivePageIndex(2);
  const StripLayout layout = Layout();
  const HWND strip = Strip().Handle();
  const POINT row = Centre(layout.rowClose);
  const POINT one = Centre(layout.Tab(1).caption);
  const POINT zero = Centre(layout.Tab(0).caption);
  SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.x, row.y));
  SendMessageW(strip, WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, MAKELPARAM(one.x, one.y));
  SendMessageW(strip, WM_MBUTTONUP, MK_LBUTTON, MAKELPARAM(zero.x, zero.y));
  EXPECT_EQ(Strip().PressedItem().part, RowPart::RowClose) << "the middle button's release let go of the left's press";
  EXPECT_EQ(GetCapture(), strip) << "the left button still holds the mouse";
  SendMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM(row.x, row.y));
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"One"}));
  EXPECT_NE(GetCapture(), strip);
}

TEST_F(TabStrip, TheArrowKeysOnTheTabsMoveWithoutWrapping) {
  SetFocus(Strip().Handle());
  PressKey(VK_LEFT);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0);
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
  EXPECT_EQ(GetFocus(), Strip().Handle());
}

TEST_F(TabStrip, TheActiveTabIsScrolledIntoViewAndTheArrowsScroll) {
  AddPages(20);
  const int last = form->Pages->PageCount() - 1;
  ASSERT_TRUE(Layout().scrolls);
  form->Pages->SetActivePageIndex(last);
  StripLayout layout = Layout();
  EXPECT_TRUE(layout.Tab(last).visible);
  EXPECT_FALSE(layout.Tab(last).clipped);
  EXPECT_TRUE(layout.hasActiveClose);
  const int first = Strip().FirstVisible();
  EXPECT_GT(first, 0);
  ClickAt(Strip(), Centre(layout.scrollLeft));
  EXPECT_EQ(Strip().FirstVisible(), first - 1);
  ClickAt(Strip(), Centre(Layout().scrollRight));
  EXPECT_EQ(Strip().FirstVisible(), first);
  form->Pages->SetActivePageIndex(0);
  EXPECT_EQ(Strip().FirstVisible(), 0);
}

// A thousand pages: the row works as it does with three. The keys reach
// either end and Ctrl+Tab wraps round, the arrows and the wheel scroll by a
// tab, what the mouse hits is what is drawn, closing goes on through the
// rule, and screen readers find every tab by its name.
TEST_F(TabStrip, AThousandPagesWorkAsThreeDo) {
  AddPages(997);
  ASSERT_EQ(form->Pages->PageCount(), 1000);
  const int last = 999;
  ASSERT_TRUE(Layout().scrolls);
  SetFocus(Strip().Handle());
  PressKey(VK_END);
  EXPECT_EQ(form->Pages->ActivePageIndex(), last);
  EXPECT_TRUE(WhollyInView(Layout(), last));
  EXPECT_FALSE(Layout().canScrollRight) << "scrolled to the end";
  PressKey(VK_TAB, true);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0) << "Ctrl+Tab wraps round to the first page";
  EXPECT_EQ(Strip().FirstVisible(), 0);
  PressKey(VK_TAB, true, true);
  EXPECT_EQ(form->Pages->ActivePageIndex(), last) << "and Ctrl+Shift+Tab back to the last";
  PressKey(VK_HOME);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0);

  // What the mouse hits is the tab drawn there, wherever the row is scrolled.
  for (const int first : {0, 500, 990}) {
    Strip().ScrollTo(first);
    const StripLayout layout = Layout();
    for (int i = layout.firstVisible; i <= layout.lastShown; ++i) {
      const POINT centre = Centre(layout.Tab(i).caption);
      if (centre.x >= layout.tabsArea.right) continue;
      EXPECT_EQ(HitTest(Strip().Metrics(), layout, centre), (PartRef{RowPart::Tab, i})) << "tab " << i;
    }
  }
  Strip().ScrollTo(500);
  ClickAt(Strip(), Centre(Layout().scrollRight));
  EXPECT_EQ(Strip().FirstVisible(), 501);
  Wheel(*form, Strip(), -WHEEL_DELTA);
  EXPECT_EQ(Strip().FirstVisible(), 502);
  ClickAt(Strip(), Centre(Layout().Tab(503).caption));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 503);

  // Closing: the active page, and one in the background with the middle button.
  ClickAt(Strip(), Centre(Layout().rowClose));
  EXPECT_EQ(form->Pages->PageCount(), 999);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 502);
  const StripLayout layout = Layout();
  const int background = layout.firstVisible + 1;
  ASSERT_NE(background, 502);
  const std::wstring gone = form->Pages->Pages(background)->Caption();
  const std::wstring active = form->Pages->ActivePage()->Caption();
  Press(Strip(), Centre(layout.Tab(background).caption), Centre(layout.Tab(background).caption), MouseButton::Middle);
  EXPECT_EQ(form->Pages->PageCount(), 998);
  EXPECT_EQ(form->Pages->ActivePage()->Caption(), active) << "the page on screen stays";
  EXPECT_NE(form->Pages->Pages(background)->Caption(), gone);

  // Screen readers: every tab, by its name, and the buttons after them.
  IAccessible* accessible = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&accessible)),
            S_OK);
  long count = 0;
  EXPECT_EQ(accessible->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 998 + 4) << "the tabs, the close button, the two arrows and the list of pages";
  const std::vector<std::wstring> captions = Captions();
  for (long id = 1; id <= 998; id += 97) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    BSTR name = nullptr;
    ASSERT_EQ(accessible->get_accName(child, &name), S_OK);
    EXPECT_EQ(std::wstring(name ? name : L""), captions[static_cast<size_t>(id - 1)]);
    SysFreeString(name);
  }
  accessible->Release();
}

// The keyboard's repeat, set for a test (for this session only) and put
// back as it was.
class KeyboardRepeat {
 public:
  KeyboardRepeat(int delay, DWORD speed) {
    SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay_, 0);
    SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed_, 0);
    SystemParametersInfoW(SPI_SETKEYBOARDDELAY, static_cast<UINT>(delay), nullptr, 0);
    SystemParametersInfoW(SPI_SETKEYBOARDSPEED, speed, nullptr, 0);
  }
  KeyboardRepeat(const KeyboardRepeat&) = delete;
  KeyboardRepeat& operator=(const KeyboardRepeat&) = delete;
  ~KeyboardRepeat() {
    SystemParametersInfoW(SPI_SETKEYBOARDDELAY, static_cast<UINT>(delay_), nullptr, 0);
    SystemParametersInfoW(SPI_SETKEYBOARDSPEED, speed_, nullptr, 0);
  }

 private:
  int delay_ = 1;
  DWORD speed_ = 31;
};

// A held arrow scrolls a tab, then, after the keyboard's repeat delay, a tab
// each time a held key would repeat; off the arrow the repeat waits, and it
// ends when the button comes up. The keyboard set to its shortest delay (a
// quarter of a second) and its fastest repeat (about 30 a second).
TEST_F(TabStrip, AHeldArrowScrollsAgainAtTheKeyboardsRepeat) {
  AddPages(60);
  const KeyboardRepeat fastest(0, 31);
  const int delay = 250;
  const int interval = 1000 / 30;
  const HWND row = Strip().Handle();
  const POINT arrow = Centre(Layout().scrollRight);
  const LPARAM onArrow = MAKELPARAM(arrow.x, arrow.y);
  SendMessageW(row, WM_MOUSEMOVE, 0, onArrow);
  SendMessageW(row, WM_LBUTTONDOWN, MK_LBUTTON, onArrow);
  EXPECT_EQ(Strip().FirstVisible(), 1) << "a tab at once";
  testing_support::PumpFor(delay / 2);
  EXPECT_EQ(Strip().FirstVisible(), 1) << "nothing more before the delay";
  testing_support::PumpFor(delay / 2 + 8 * interval);
  const int held = Strip().FirstVisible();
  EXPECT_GE(held, 4) << "a tab each time a key would repeat";
  SendMessageW(row, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y + Layout().tabsArea.bottom * 4));
  const int off = Strip().FirstVisible();
  testing_support::PumpFor(5 * interval);
  EXPECT_EQ(Strip().FirstVisible(), off) << "off the arrow, the repeat waits";
  SendMessageW(row, WM_MOUSEMOVE, MK_LBUTTON, onArrow);
  testing_support::PumpFor(5 * interval);
  EXPECT_GT(Strip().FirstVisible(), off) << "and goes on back on it";
  SendMessageW(row, WM_LBUTTONUP, 0, onArrow);
  const int released = Strip().FirstVisible();
  testing_support::PumpFor(5 * interval);
  EXPECT_EQ(Strip().FirstVisible(), released) << "let go, it stops";
}

// The pixels of the active tab, as the row shows them now.
std::vector<COLORREF> ActiveTabPixels(const TTabStrip& strip) {
  const RECT tab = strip.Layout().Tab(strip.Layout().active).rect;
  std::vector<COLORREF> pixels;
  const HDC dc = GetDC(strip.Handle());
  for (int y = tab.top; y < tab.bottom; ++y) {
    for (int x = tab.left; x < tab.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  ReleaseDC(strip.Handle(), dc);
  return pixels;
}

// The row draws its focus rectangle (where the layout asks for one) as the
// system's controls do: once the keyboard has been used in its window.
TEST_F(TabStrip, TheFocusRectangleShowsOnceTheKeyboardIsUsed) {
  form->Pages->SetShowFocusRect(true);
  // The window as a mouse user has it: focus cues hidden (the form starts so
  // unless Windows is set to show them always).
  form->ChangeUiState(UIS_SET, UISF_HIDEFOCUS);
  Pump();
  const std::vector<COLORREF> unfocused = ActiveTabPixels(Strip());
  Strip().SetFocus();
  Pump();
  EXPECT_EQ(ActiveTabPixels(Strip()), unfocused) << "no focus rectangle after a mouse click";
  // A key that leaves the row as it is, but for what the keyboard shows.
  PressKey(VK_LEFT);
  Pump();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0);
  EXPECT_NE(ActiveTabPixels(Strip()), unfocused) << "the focus rectangle, once the keyboard was used";
}

}  // namespace
}  // namespace tabs_test
