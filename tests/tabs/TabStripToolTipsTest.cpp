// The tips on the tab row's buttons: each names what its button does, and
// they follow the layout.

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "HostForm.h"
#include "RowWords.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::ClickAt;

using TabStripToolTips = WithHostForm;

// What the row's tooltip says at a point of the row: the text of the tool
// there, or nothing where there is none.
std::wstring TipAt(const TTabStrip& strip, POINT point) {
  TTHITTESTINFOW hit{};
  hit.hwnd = strip.Handle();
  hit.pt = point;
  hit.ti.cbSize = sizeof hit.ti;
  if (!SendMessageW(strip.ToolTips(), TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) return L"";
  wchar_t text[80] = L"";
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = hit.ti.hwnd;
  tool.uId = hit.ti.uId;
  tool.lpszText = text;
  SendMessageW(strip.ToolTips(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  return text;
}

// Each of the row's buttons has a tip that names what it does (the close
// buttons with their key), wherever the layout puts the button; a button the
// row does not show, and the tabs, have none.
TEST_F(TabStripToolTips, TheRowsButtonsCarryTipsThatFollowTheLayout) {
  const RowWords* words = WordsOfThisRun();
  ASSERT_NE(words, nullptr) << "no words written for language " << GetUserDefaultUILanguage();
  TTabStrip& strip = Strip();
  EXPECT_EQ(strip.ToolTips(), nullptr) << "no tips before the mouse comes by";
  AddPages(20);
  const int last = form->Pages->PageCount() - 1;
  form->Pages->SetActivePageIndex(last);
  SendMessageW(strip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  ASSERT_NE(strip.ToolTips(), nullptr);
  EXPECT_EQ(SendMessageW(strip.ToolTips(), TTM_GETTOOLCOUNT, 0, 0), 6) << "five buttons and a cut caption";

  // The close buttons name the page they close (the active one).
  const auto closeTip = [&] { return words->CloseTip(form->Pages->ActivePageIndex(), Captions()); };
  const struct {
    RowPart button;
    std::function<std::wstring()> tip;
  } buttons[] = {{RowPart::ActiveClose, closeTip},
                 {RowPart::RowClose, closeTip},
                 {RowPart::ScrollLeft, [&] { return std::wstring(words->scrollLeft); }},
                 {RowPart::ScrollRight, [&] { return std::wstring(words->scrollRight); }},
                 {RowPart::PageList, [&] { return std::wstring(words->allPagesTip); }}};
  const struct {
    const char* layout;
    std::function<void()> arrange;
  } layouts[] = {
      {"the last page active, scrolled to the end", [] {}},
      {"the first page active, scrolled back", [&] { form->Pages->SetActivePageIndex(0); }},
      {"scrolled by the right arrow", [&] { ClickAt(strip, Centre(Layout().scrollRight)); }},
      {"the third page active", [&] { form->Pages->SetActivePageIndex(2); }},
      {"the pages fit: no arrows",
       [&] {
         while (form->Pages->PageCount() > 3) form->Pages->DestroyComponent(*form->Pages->Pages(3));
       }},
      {"no page active: no close button on a tab", [&] { form->Pages->SetActivePageIndex(-1); }},
  };
  // Where each button was when the row scrolled, kept as rectangles: a
  // layout holds only while its tabs stay, and the layouts below close pages.
  RECT scrolling[std::size(buttons)];
  for (size_t i = 0; i < std::size(buttons); ++i)
    scrolling[i] = ButtonArea(strip.Metrics(), Layout(), buttons[i].button);
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.layout);
    l.arrange();
    const StripLayout layout = Layout();
    for (size_t i = 0; i < std::size(buttons); ++i) {
      const auto& b = buttons[i];
      const RECT area = ButtonArea(strip.Metrics(), layout, b.button);
      if (IsRectEmpty(&area)) {
        // Where the button was when the row scrolled, no tip of it is left.
        EXPECT_NE(TipAt(strip, Centre(scrolling[i])), b.tip()) << "a button that is not shown";
        continue;
      }
      EXPECT_EQ(TipAt(strip, Centre(area)), b.tip()) << "button " << static_cast<int>(b.button);
    }
    if (layout.active != 0) {
      EXPECT_EQ(TipAt(strip, Centre(layout.Tab(0).caption)), L"") << "a tab";
    }
  }
}

// A tab whose caption is cut short shows its whole caption as a tip while the
// mouse is on it; a tab shown whole shows none.
TEST_F(TabStripToolTips, ACutCaptionShowsWholeInATip) {
  const std::wstring whole = L"A caption far too long for any tab of the row to show whole, cut short";
  form->Page1->SetCaption(whole);
  TTabStrip& strip = Strip();
  const auto hover = [&](int tab) {
    const POINT at = Centre(Layout().Tab(tab).caption);
    SendMessageW(strip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    return TipAt(strip, at);
  };
  for (const int active : {0, 1}) {
    form->Pages->SetActivePageIndex(active);
    SCOPED_TRACE(testing::Message() << "page " << active << " active");
    EXPECT_EQ(hover(1), whole) << "the cut caption";
    EXPECT_EQ(hover(0), L"") << "a caption shown whole";
    EXPECT_EQ(hover(2), L"") << "another caption shown whole";
  }
}

}  // namespace
}  // namespace tabs_test
