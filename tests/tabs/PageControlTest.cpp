// The page control through real window messages: activation, the close
// rule through both buttons, keys and the middle button, focus, scrolling,
// what screen readers see, and that pages leave nothing behind.

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <functional>
#include <string>

#include "HostForm.h"
#include "forms/Application.h"
#include "forms/Handles.h"
#include "forms/Screen.h"
#include "tests/support/Density.h"
#include "tests/support/GdiObjects.h"
#include "tests/support/OutOfMemory.h"
#include "tests/support/Pump.h"
#include "tests/support/ThreadWindows.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::ClickAt;
using testing_support::CountThreadWindows;
using testing_support::GdiObjectsInUse;
using testing_support::MouseButton;
using testing_support::Press;
using testing_support::PressKey;
using testing_support::Pump;

VARIANT ChildId(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// What the row says, written out for each language a run of these tests
// speaks: the names screen readers hear for the row and its buttons, and the
// buttons' tips. Every check of the row's words reads this one table.
struct RowWords {
  LANGID language;
  const wchar_t* row;
  // A close button is named after the page it closes: these words go before
  // and after the page's caption. With no page to close it says `closeNone`.
  const wchar_t* closeBefore;
  const wchar_t* closeAfter;
  const wchar_t* closeNone;
  const wchar_t* scrollLeft;  // the arrows' names, and their tips
  const wchar_t* scrollRight;

  std::wstring CloseName(int active, const std::vector<std::wstring>& captions) const {
    return active < 0 ? closeNone : closeBefore + captions[static_cast<size_t>(active)] + closeAfter;
  }
  // A close button's tip: its name, then its key.
  std::wstring CloseTip(int active, const std::vector<std::wstring>& captions) const {
    return CloseName(active, captions) + L" (Ctrl+F4)";
  }
};
const RowWords kRowWords[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Pages", L"Close ", L"", L"Close page", L"Scroll tabs left",
     L"Scroll tabs right"},
    {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), L"页面", L"关闭“", L"”", L"关闭页面", L"向左滚动标签",
     L"向右滚动标签"},
};

// The words for the user interface language this run has (ctest sets it
// through the locale Wine starts in), or null for a language without them.
const RowWords* WordsOfThisRun() {
  for (const RowWords& words : kRowWords) {
    if (words.language == GetUserDefaultUILanguage()) return &words;
  }
  return nullptr;
}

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

class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ParkPointer();
    form = MakeUnowned<THostForm>();
    form->Show();
    SetForegroundWindow(form->Handle());
    Pump();
  }
  void TearDown() override {
    form.reset();
    Pump();
    EXPECT_EQ(Screen->CustomFormCount(), 0);
  }
  TTabStrip& Strip() { return form->Pages->Strip(); }
  StripLayout Layout() { return Strip().Layout(); }
  void AddPages(int count) {
    for (int i = 0; i < count; ++i) {
      form->Pages->AddPage().SetCaption(L"Page number " + std::to_wstring(i + 3));
    }
  }
  std::vector<std::wstring> Captions() {
    std::vector<std::wstring> captions;
    for (int i = 0; i < form->Pages->PageCount(); ++i) captions.push_back(form->Pages->Pages(i)->Caption());
    return captions;
  }

  Owned<THostForm> form;
};

TEST_F(PageControlTest, OnlyTheActivePageIsShownAndAnIndexOutOfRangeLeavesNone) {
  TRzPageControl& pages = *form->Pages;
  EXPECT_EQ(pages.ActivePage(), form->Page0);
  EXPECT_EQ(form->Page1->PageIndex(), 1);
  struct Case {
    int set;
    int expected;
  } cases[] = {{2, 2}, {0, 0}, {3, -1}, {1, 1}, {-1, -1}, {-7, -1}};
  for (const Case& c : cases) {
    pages.SetActivePageIndex(c.set);
    EXPECT_EQ(pages.ActivePageIndex(), c.expected) << "set " << c.set;
    for (int i = 0; i < pages.PageCount(); ++i) {
      EXPECT_EQ(IsWindowVisible(pages.Pages(i)->Handle()) != FALSE, i == c.expected)
          << "set " << c.set << " page " << i;
    }
  }
}

TEST_F(PageControlTest, ANewPageIsEmptyUncaptionedAndAppended) {
  auto page = MakeUnowned<TRzTabSheet>();
  EXPECT_EQ(page->PageIndex(), -1);
  EXPECT_EQ(page->Caption(), L"");
  EXPECT_EQ(page->ControlCount(), 0);
  TRzTabSheet& added = form->Pages->AddPage();
  EXPECT_EQ(added.Owner(), form->Pages) << "the control owns the pages it adds";
  EXPECT_EQ(added.Caption(), L"");
  EXPECT_EQ(added.PageIndex(), 3);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0) << "appending does not activate";
}

struct CloseCase {
  const char* how;
  int active;
  bool allowed;
  int activeAfter;
  std::vector<std::wstring> pagesAfter;
};

class PageClosing : public PageControlTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PageClosing, ThroughEitherButtonFollowsTheRule) {
  const CloseCase& c = GetParam();
  for (const bool onTab : {false, true}) {
    SCOPED_TRACE(onTab ? "the active tab's button" : "the row's button");
    SetUp();
    form->Pages->SetActivePageIndex(c.active);
    form->allowClose = [&](int) { return c.allowed; };
    const StripLayout layout = Layout();
    if (onTab && !layout.hasActiveClose) {
      EXPECT_EQ(c.active, -1) << "only without an active tab is there no button on it";
      TearDown();
      continue;
    }
    ClickAt(Strip(), Centre(onTab ? layout.activeClose : layout.rowClose));
    EXPECT_EQ(form->closeQueries, c.active >= 0 ? 1 : 0);
    EXPECT_EQ(Captions(), c.pagesAfter);
    EXPECT_EQ(form->Pages->ActivePageIndex(), c.activeAfter);
    TearDown();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, PageClosing,
    ::testing::Values(CloseCase{"refused", 2, false, 2, {L"Zero", L"One", L"Two"}},
                      CloseCase{"last page", 2, true, 1, {L"Zero", L"One"}},
                      CloseCase{"middle page", 1, true, 0, {L"Zero", L"Two"}},
                      CloseCase{"first page goes, the new first comes", 0, true, 0, {L"One", L"Two"}},
                      CloseCase{
                          "no active page: nothing asked, nothing closed", -1, true, -1, {L"Zero", L"One", L"Two"}}));

TEST_F(PageControlTest, AClosedPageTakesItsContentAlong) {
  form->Pages->SetActivePageIndex(1);
  const HWND edit = form->Edit1->Handle();
  ClickAt(Strip(), Centre(Layout().rowClose));
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(form->Page1, nullptr) << "the form's field forgets the page";
  EXPECT_EQ(form->Edit1, nullptr);
}

// The windows of a closing page go before the page before it is activated:
// the focus they held must still be handed on.
TEST_F(PageControlTest, ClosingThePageThatHasTheFocusHandsItOn) {
  form->Pages->SetActivePageIndex(1);
  form->Edit2->SetFocus();
  form->Pages->SetActivePageIndex(2);
  TEdit& field = Make<TEdit>(*form->Page2);
  field.SetParent(form->Page2);
  field.SetFocus();
  form->Pages->CloseActivePage();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 1);
  EXPECT_EQ(GetFocus(), form->Edit2->Handle()) << "back to the control that had it in the page before";
  form->Edit1->SetFocus();
  form->Pages->CloseActivePage();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0);
  EXPECT_EQ(GetFocus(), Strip().Handle()) << "the page before has nothing to focus: the tabs take it";
}

TEST_F(PageControlTest, CloseButtonsActOnReleaseInsideAndShowTheirState) {
  form->Pages->SetActivePageIndex(2);
  const RECT glyph = Layout().activeClose;
  const RECT row = Layout().rowClose;
  TTabStrip& strip = Strip();
  // Press, then leave the button before releasing: nothing closes.
  Press(strip, Centre(glyph), Centre(Layout().tabs[0].caption));
  Press(strip, Centre(row), {row.left - 40, 5});
  EXPECT_EQ(form->closeQueries, 0);
  EXPECT_EQ(form->Pages->PageCount(), 3);

  // Hover, then pressed while held.
  SendMessageW(strip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(Centre(row).x, Centre(row).y));
  EXPECT_EQ(strip.HoverItem().kind, HitKind::RowClose);
  SendMessageW(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Centre(row).x, Centre(row).y));
  EXPECT_EQ(strip.PressedItem().kind, HitKind::RowClose);
  EXPECT_EQ(GetCapture(), strip.Handle());
  SendMessageW(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(Centre(row).x, Centre(row).y));
  EXPECT_EQ(strip.PressedItem().kind, HitKind::None);
  EXPECT_EQ(form->Pages->PageCount(), 2);
}

struct MiddleClickCase {
  const char* what;
  int active;
  int pressed;
  int released;
  int askedAbout;  // the page OnClose saw as the active one, or -1 when not asked
  std::vector<std::wstring> pagesAfter;
  const wchar_t* activeAfter;
  bool focusStays;
};

void PrintTo(const MiddleClickCase& c, std::ostream* out) { *out << c.what; }

class MiddleClick : public PageControlTest, public ::testing::WithParamInterface<MiddleClickCase> {};

// OnClose here follows the program's rule: every page but the first may close,
// decided by the active page. A middle click on a background tab closes that
// tab and leaves the user where they were; on the active tab it closes it
// the way the close buttons do.
TEST_P(MiddleClick, ClosesTheTabUnderItThroughTheRule) {
  const MiddleClickCase& c = GetParam();
  SCOPED_TRACE(c.what);
  int askedAbout = -1;
  form->allowClose = [&](int active) {
    askedAbout = active;
    return active > 0;
  };
  form->Pages->SetActivePageIndex(c.active);
  if (c.active == 1) form->Edit2->SetFocus();
  const HWND focus = GetFocus();
  const StripLayout layout = Layout();
  Press(Strip(), Centre(layout.tabs[static_cast<size_t>(c.pressed)].caption),
        Centre(layout.tabs[static_cast<size_t>(c.released)].caption), MouseButton::Middle);
  EXPECT_EQ(askedAbout, c.askedAbout);
  EXPECT_EQ(Captions(), c.pagesAfter);
  ASSERT_NE(form->Pages->ActivePage(), nullptr);
  EXPECT_EQ(form->Pages->ActivePage()->Caption(), c.activeAfter);
  if (c.focusStays) {
    EXPECT_EQ(GetFocus(), focus) << "the focus stays where it was";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, MiddleClick,
    ::testing::Values(
        MiddleClickCase{"background tab", 2, 1, 1, 1, {L"Zero", L"Two"}, L"Two", true},
        MiddleClickCase{
            "background tab with the focus in the active page", 1, 2, 2, 2, {L"Zero", L"One"}, L"One", true},
        MiddleClickCase{
            "the first page in the background is refused", 1, 0, 0, 0, {L"Zero", L"One", L"Two"}, L"One", true},
        MiddleClickCase{"active tab: the page before comes", 2, 2, 2, 2, {L"Zero", L"One"}, L"One", false},
        MiddleClickCase{"active first tab is refused", 0, 0, 0, 0, {L"Zero", L"One", L"Two"}, L"Zero", true},
        MiddleClickCase{"released over another tab: nothing", 2, 1, 0, -1, {L"Zero", L"One", L"Two"}, L"Two", true}));

// A handler asked about a page in the background may destroy that page itself:
// from then on the page shown is the active one again, and nothing closes twice.
TEST_F(PageControlTest, AHandlerMayDestroyTheBackgroundPageItIsAskedAbout) {
  form->Pages->SetActivePageIndex(2);
  TRzTabSheet* activeAfterDestroying = nullptr;
  form->allowClose = [&](int active) {
    form->DestroyComponent(*form->Pages->Pages(active));
    activeAfterDestroying = form->Pages->ActivePage();
    return true;
  };
  form->Pages->ClosePage(*form->Page1);
  EXPECT_EQ(activeAfterDestroying, form->Page2);
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"Two"}));
  EXPECT_EQ(form->Pages->ActivePage(), form->Page2);
  EXPECT_EQ(form->closeQueries, 1);
}

// The left and middle buttons each remember their own press: a middle click
// made while the left button holds the row's close button leaves that press
// to act on its release.
TEST_F(PageControlTest, TheLeftAndMiddleButtonsKeepTheirOwnPresses) {
  form->Pages->SetActivePageIndex(2);
  const StripLayout layout = Layout();
  const HWND strip = Strip().Handle();
  const POINT row = Centre(layout.rowClose);
  const POINT one = Centre(layout.tabs[1].caption);
  const POINT zero = Centre(layout.tabs[0].caption);
  SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.x, row.y));
  SendMessageW(strip, WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, MAKELPARAM(one.x, one.y));
  SendMessageW(strip, WM_MBUTTONUP, MK_LBUTTON, MAKELPARAM(zero.x, zero.y));
  EXPECT_EQ(Strip().PressedItem().kind, HitKind::RowClose) << "the middle button's release let go of the left's press";
  EXPECT_EQ(GetCapture(), strip) << "the left button still holds the mouse";
  SendMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM(row.x, row.y));
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"One"}));
  EXPECT_NE(GetCapture(), strip);
}

TEST_F(PageControlTest, ClickingATabActivatesItAndTheFocusGoesWhereItWas) {
  form->Pages->SetActivePageIndex(1);
  form->Edit2->SetFocus();
  ClickAt(Strip(), Centre(Layout().tabs[2].caption));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
  EXPECT_EQ(GetFocus(), Strip().Handle()) << "an empty page leaves the focus on the tabs";
  ClickAt(Strip(), Centre(Layout().tabs[1].caption));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 1);
  EXPECT_EQ(GetFocus(), form->Edit2->Handle()) << "back to the control that had it";
}

struct KeyCase {
  const char* keys;
  UINT key;
  bool shift;
  int from;
  int to;
};

class PageKeys : public PageControlTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PageKeys, MoveBetweenPagesAndWrap) {
  const KeyCase& c = GetParam();
  form->Pages->SetActivePageIndex(c.from);
  SetFocus(form->Handle());
  PressKey(c.key, true, c.shift);
  EXPECT_EQ(form->Pages->ActivePageIndex(), c.to) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(Keys, PageKeys,
                         ::testing::Values(KeyCase{"Ctrl+Tab", VK_TAB, false, 0, 1},
                                           KeyCase{"Ctrl+Tab wraps", VK_TAB, false, 2, 0},
                                           KeyCase{"Ctrl+Shift+Tab", VK_TAB, true, 1, 0},
                                           KeyCase{"Ctrl+Shift+Tab wraps", VK_TAB, true, 0, 2},
                                           KeyCase{"Ctrl+PgDn", VK_NEXT, false, 1, 2},
                                           KeyCase{"Ctrl+PgDn wraps", VK_NEXT, false, 2, 0},
                                           KeyCase{"Ctrl+PgUp wraps", VK_PRIOR, false, 0, 2},
                                           KeyCase{"from no page", VK_TAB, false, -1, 0}));

TEST_F(PageControlTest, CtrlF4ClosesTheActivePageThroughTheRule) {
  form->allowClose = [](int active) { return active > 0; };
  form->Pages->SetActivePageIndex(2);
  SetFocus(Strip().Handle());
  PressKey(VK_F4, true);
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"One"}));
  form->Pages->SetActivePageIndex(0);
  PressKey(VK_F4, true);
  EXPECT_EQ(form->Pages->PageCount(), 2) << "the first page refuses";
  EXPECT_EQ(form->closeQueries, 2);
}

TEST_F(PageControlTest, TheArrowKeysOnTheTabsMoveWithoutWrapping) {
  SetFocus(Strip().Handle());
  PressKey(VK_LEFT);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0);
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
  EXPECT_EQ(GetFocus(), Strip().Handle());
}

TEST_F(PageControlTest, TheActiveTabIsScrolledIntoViewAndTheArrowsScroll) {
  AddPages(20);
  const int last = form->Pages->PageCount() - 1;
  ASSERT_TRUE(Layout().scrolls);
  form->Pages->SetActivePageIndex(last);
  StripLayout layout = Layout();
  EXPECT_TRUE(layout.tabs[static_cast<size_t>(last)].visible);
  EXPECT_FALSE(layout.tabs[static_cast<size_t>(last)].clipped);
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

// Pages destroyed by their owner, not closed through the tabs.
TEST_F(PageControlTest, DestroyingAPageElsewhereChangesTheActivePageOnlyWhenItWasActive) {
  const struct {
    int destroyed;
    int active;
    const wchar_t* activeAfter;
  } cases[] = {{2, 2, L"One"}, {0, 2, L"Two"}, {2, 1, L"One"}, {0, 0, L"One"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.destroyed << " destroyed with page " << c.active << " active");
    form->Pages->SetActivePageIndex(c.active);
    TRzTabSheet* const page = form->Pages->Pages(c.destroyed);
    form->DestroyComponent(*page);
    ASSERT_NE(form->Pages->ActivePage(), nullptr);
    EXPECT_EQ(form->Pages->ActivePage()->Caption(), c.activeAfter);
    EXPECT_EQ(form->Pages->PageCount(), 2);
    TearDown();
    SetUp();
  }
}

TEST_F(PageControlTest, TheRowHeightAndTabsFollowTheDensity) {
  EXPECT_EQ(Strip().Height(), form->Pages->FixedDimension());
  EXPECT_EQ(form->Pages->FixedDimension(), testing_support::AtRunDpi({26, 39}));
  const int width = Layout().tabs[0].rect.right;
  form->Page0->SetCaption(L"A much longer caption");
  EXPECT_GT(Layout().tabs[0].rect.right, width) << "a new caption is measured again";
}

TEST_F(PageControlTest, ScreenReadersSeeTheTabsAndTheActiveOne) {
  form->Pages->SetActivePageIndex(1);
  IAccessible* accessible = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&accessible)),
            S_OK);
  long count = 0;
  accessible->get_accChildCount(&count);
  EXPECT_EQ(count, 4) << "three tabs and the row's close button";
  const VARIANT self = ChildId(CHILDID_SELF);
  VARIANT role;
  accessible->get_accRole(self, &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_PAGETABLIST);
  const wchar_t* names[] = {L"Zero", L"One", L"Two"};
  for (long id = 1; id <= 3; ++id) {
    const VARIANT child = ChildId(id);
    BSTR name = nullptr;
    ASSERT_EQ(accessible->get_accName(child, &name), S_OK);
    EXPECT_STREQ(name, names[id - 1]);
    SysFreeString(name);
    VARIANT state;
    accessible->get_accState(child, &state);
    EXPECT_EQ((state.lVal & STATE_SYSTEM_SELECTED) != 0, id == 2) << "tab " << id;
    accessible->get_accRole(child, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PAGETAB);
  }
  // Its default action switches pages, carried out by the strip's own loop.
  EXPECT_EQ(accessible->accDoDefaultAction(ChildId(3)), S_OK);
  Pump();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
  accessible->Release();
}

// Each of the row's buttons has a tip that names what it does (the close
// buttons with their key), wherever the layout puts the button; a button the
// row does not show, and the tabs, have none.
TEST_F(PageControlTest, TheRowsButtonsCarryTipsThatFollowTheLayout) {
  const RowWords* words = WordsOfThisRun();
  ASSERT_NE(words, nullptr) << "no words written for language " << GetUserDefaultUILanguage();
  TTabStrip& strip = Strip();
  EXPECT_EQ(strip.ToolTips(), nullptr) << "no tips before the mouse comes by";
  AddPages(20);
  const int last = form->Pages->PageCount() - 1;
  form->Pages->SetActivePageIndex(last);
  SendMessageW(strip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  ASSERT_NE(strip.ToolTips(), nullptr);
  EXPECT_EQ(SendMessageW(strip.ToolTips(), TTM_GETTOOLCOUNT, 0, 0), 4);

  // The close buttons name the page they close (the active one).
  const auto closeTip = [&] { return words->CloseTip(form->Pages->ActivePageIndex(), Captions()); };
  const struct {
    HitKind button;
    std::function<std::wstring()> tip;
  } buttons[] = {{HitKind::ActiveClose, closeTip},
                 {HitKind::RowClose, closeTip},
                 {HitKind::ScrollLeft, [&] { return std::wstring(words->scrollLeft); }},
                 {HitKind::ScrollRight, [&] { return std::wstring(words->scrollRight); }}};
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
  const StripLayout scrolling = Layout();
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.layout);
    l.arrange();
    const StripLayout layout = Layout();
    for (const auto& b : buttons) {
      const RECT area = ButtonArea(strip.Metrics(), layout, b.button);
      if (IsRectEmpty(&area)) {
        // Where the button was when the row scrolled, no tip of it is left.
        const RECT before = ButtonArea(strip.Metrics(), scrolling, b.button);
        EXPECT_NE(TipAt(strip, Centre(before)), b.tip()) << "a button that is not shown";
        continue;
      }
      EXPECT_EQ(TipAt(strip, Centre(area)), b.tip()) << "button " << static_cast<int>(b.button);
    }
    if (layout.active != 0) {
      EXPECT_EQ(TipAt(strip, Centre(layout.tabs[0].caption)), L"") << "a tab";
    }
  }
}

// The row itself and its buttons are named in the user's language, the
// close button after the page it closes.
TEST_F(PageControlTest, ScreenReadersHearTheRowsButtonsNamedInTheUsersLanguage) {
  const RowWords* words = WordsOfThisRun();
  ASSERT_NE(words, nullptr) << "no words written for language " << GetUserDefaultUILanguage();
  AddPages(20);
  ASSERT_TRUE(Layout().scrolls);
  const long tabs = form->Pages->PageCount();
  IAccessible* accessible = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&accessible)),
            S_OK);
  const struct {
    int active;
    long id;
    std::wstring name;
  } cases[] = {{0, CHILDID_SELF, words->row},
               {0, tabs + 1, words->CloseName(0, Captions())},
               {2, tabs + 1, words->CloseName(2, Captions())},
               {-1, tabs + 1, words->CloseName(-1, Captions())},
               {0, tabs + 2, words->scrollLeft},
               {0, tabs + 3, words->scrollRight}};
  for (const auto& c : cases) {
    form->Pages->SetActivePageIndex(c.active);
    BSTR name = nullptr;
    ASSERT_EQ(accessible->get_accName(ChildId(c.id), &name), S_OK) << c.id;
    EXPECT_EQ(std::wstring(name ? name : L""), c.name) << "child " << c.id << ", page " << c.active << " active";
    SysFreeString(name);
  }
  accessible->Release();
}

// A screen reader's call must not end in a C++ exception thrown into its
// caller. Measuring the tabs allocates: with no memory left, every method
// that looks at the tabs answers with an error code instead.
TEST_F(PageControlTest, ScreenReadersGetAnErrorCodeWhenMemoryRunsOut) {
  IAccessible* accessible = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&accessible)),
            S_OK);
  const VARIANT self = ChildId(CHILDID_SELF);
  const VARIANT first = ChildId(1);
  long number = 0;
  BSTR text = nullptr;
  VARIANT answer;
  VariantInit(&answer);
  const struct {
    const char* method;
    std::function<HRESULT()> call;
  } calls[] = {
      {"get_accChildCount", [&] { return accessible->get_accChildCount(&number); }},
      {"get_accName", [&] { return accessible->get_accName(first, &text); }},
      {"get_accRole", [&] { return accessible->get_accRole(first, &answer); }},
      {"get_accState", [&] { return accessible->get_accState(first, &answer); }},
      {"get_accKeyboardShortcut", [&] { return accessible->get_accKeyboardShortcut(self, &text); }},
      {"get_accFocus", [&] { return accessible->get_accFocus(&answer); }},
      {"get_accSelection", [&] { return accessible->get_accSelection(&answer); }},
      {"get_accDefaultAction", [&] { return accessible->get_accDefaultAction(first, &text); }},
      {"accSelect", [&] { return accessible->accSelect(SELFLAG_TAKESELECTION, first); }},
      {"accLocation", [&] { return accessible->accLocation(&number, &number, &number, &number, first); }},
      {"accNavigate", [&] { return accessible->accNavigate(NAVDIR_FIRSTCHILD, self, &answer); }},
      {"accHitTest", [&] { return accessible->accHitTest(0, 0, &answer); }},
      {"accDoDefaultAction", [&] { return accessible->accDoDefaultAction(first); }},
  };
  for (const auto& c : calls) {
    HRESULT result = S_OK;
    bool threw = false;
    {
      testing_support::OutOfMemory out;
      try {
        result = c.call();
      } catch (...) {
        threw = true;
      }
    }
    EXPECT_FALSE(threw) << c.method;
    EXPECT_EQ(result, E_OUTOFMEMORY) << c.method;
  }
  accessible->Release();
  Pump();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0) << "nothing was asked of the strip";
}

TEST_F(PageControlTest, OpeningAndClosingPagesLeavesNoGdiObjectOrWindowBehind) {
  long gdiBefore = 0;
  long systemGdiBefore = 0;
  size_t windowsBefore = 0;
  // Round 0 warms up what lives as long as the form (the coloured page's
  // brush is made when that page is first painted); the count starts after it.
  for (int round = 0; round <= 300; ++round) {
    if (round == 1) {
      gdiBefore = GdiCounter::Live();
      systemGdiBefore = GdiObjectsInUse();
      windowsBefore = CountThreadWindows();
    }
    TRzTabSheet& page = form->Pages->AddPage();
    page.SetCaption(L"transient");
    Make<TEdit>(page).SetParent(&page);
    form->Pages->SetActivePageIndex(page.PageIndex());
    UpdateWindow(form->Handle());
    ClickAt(Strip(), Centre(Layout().rowClose));
  }
  EXPECT_EQ(form->Pages->PageCount(), 3);
  EXPECT_EQ(GdiCounter::Live(), gdiBefore) << "GDI objects of the library's wrappers";
  EXPECT_EQ(GdiObjectsInUse(), systemGdiBefore) << "GDI objects of the process, however made";
  EXPECT_EQ(CountThreadWindows(), windowsBefore) << "windows left behind by 300 open/close cycles";
}

}  // namespace
}  // namespace tabs_test
