// The tab row's menus, through the system's own popup menus driven as a user
// drives them: a tab's menu from a right click or the keyboard, each of its
// commands closing pages one by one through OnClose (a table of pages x
// command x refused pages), items that would close nothing greyed out, and
// the list of every page from its button and its key.

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "HostForm.h"
#include "RowWords.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::NothingPending;
using testing_support::PressKey;
using testing_support::Pump;
using testing_support::WhenReady;

struct MenuItem {
  std::wstring text;
  bool enabled;
  bool checked;
  bool operator==(const MenuItem&) const = default;
};

std::vector<MenuItem> ReadMenu(HWND window) {
  std::vector<MenuItem> items;
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    items.push_back({text, !(state & (MF_GRAYED | MF_DISABLED)), (state & MF_CHECKED) != 0});
  }
  return items;
}

// What the user does once the menu shows: keys, as the menu takes them,
// with no other key held (the keys that opened the menu are let go).
void Keys(HWND window, std::initializer_list<UINT> keys) {
  BYTE none[256] = {};
  SetKeyboardState(none);
  for (const UINT key : keys) {
    PostMessageW(window, WM_KEYDOWN, key, 0);
    PostMessageW(window, WM_KEYUP, key, 0xC0000000);
  }
}

class WithMenus : public WithHostForm {
 protected:
  // The first page refuses, and so does every page whose caption is here.
  void Refuse(std::set<std::wstring> captions) {
    form->allowClose = [this, refused = std::move(captions)](int active) {
      return active > 0 && !refused.contains(form->Pages->Pages(active)->Caption());
    };
  }

  // Opens a tab's menu as a right click on it does, reads it, and leaves it
  // with these keys; returns what it showed. A tab out of view is scrolled
  // to first, as the user would.
  std::vector<MenuItem> RightClickMenu(int tab, std::initializer_list<UINT> keys) {
    Strip().ScrollIntoView(tab);
    POINT at = Centre(Layout().Tab(tab).caption);
    ClientToScreen(Strip().Handle(), &at);
    return WithMenuOpen(keys, [&] {
      SendMessageW(Strip().Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Strip().Handle()),
                   MAKELPARAM(at.x, at.y));
    });
  }

  std::vector<MenuItem> WithMenuOpen(std::initializer_list<UINT> keys, const std::function<void()>& open) {
    std::vector<MenuItem> seen;
    WhenReady([] { return MenuOnScreen() != nullptr; },
              [&seen, keys] {
                const HWND menu = MenuOnScreen();
                seen = ReadMenu(menu);
                Keys(menu, keys);
              });
    open();
    Pump();
    EXPECT_TRUE(NothingPending()) << "no menu showed";
    testing_support::CancelPending();
    return seen;
  }
};

using TabStripMenus = WithMenus;

std::vector<std::wstring> Numbered(int from, int to) {
  std::vector<std::wstring> captions;
  for (int i = from; i <= to; ++i) captions.push_back(L"Page number " + std::to_wstring(i));
  return captions;
}

// The items of a tab's menu: in the user's language, each greyed out when
// what it would close is nothing, or only pages that OnClose keeps.
TEST_F(TabStripMenus, TabMenuOffersOnlyWhatWouldClose) {
  const RowWords& words = *WordsOfThisRun();
  const auto items = [&](bool close, bool others, bool right) {
    return std::vector<MenuItem>{
        {words.menuClose, close, false}, {words.menuCloseOthers, others, false}, {words.menuCloseRight, right, false}};
  };
  Refuse({});
  form->Pages->SetActivePageIndex(1);
  EXPECT_EQ(RightClickMenu(0, {VK_ESCAPE}), items(false, true, true)) << "the first page never closes";
  EXPECT_EQ(RightClickMenu(2, {VK_ESCAPE}), items(true, true, false)) << "nothing right of the last page";
  Refuse({L"Two"});
  EXPECT_EQ(RightClickMenu(1, {VK_ESCAPE}), items(true, false, false)) << "the others all refuse";
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"One", L"Two"})) << "asking closed nothing";
  EXPECT_EQ(form->Pages->ActivePageIndex(), 1);
}

struct CommandCase {
  const char* what;
  int pages;  // three of the layout's own, and pages numbered from 3 on
  int active;
  int tab;      // the tab whose menu opens (-1: the keyboard's, for the active one)
  UINT access;  // the item's access key
  std::set<std::wstring> refused;
  std::vector<std::wstring> after;
  std::wstring activeAfter;
};

void PrintTo(const CommandCase& row, std::ostream* out) { *out << row.what; }

class TabStripMenusCommands : public WithMenus, public testing::WithParamInterface<CommandCase> {};

TEST_P(TabStripMenusCommands, CloseEachPageThroughOnClose) {
  const CommandCase& c = GetParam();
  AddPages(c.pages - 3);
  form->Pages->SetActivePageIndex(c.active);
  Refuse(c.refused);
  if (c.tab >= 0) {
    RightClickMenu(c.tab, {c.access});
  } else {
    SetFocus(Strip().Handle());
    WithMenuOpen({c.access}, [&] { PressKey(VK_F10, false, true); });
  }
  EXPECT_EQ(Captions(), c.after);
  ASSERT_NE(form->Pages->ActivePage(), nullptr);
  EXPECT_EQ(form->Pages->ActivePage()->Caption(), c.activeAfter);
}

std::vector<std::wstring> Join(std::vector<std::wstring> a, const std::vector<std::wstring>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::wstring> kThree{L"Zero", L"One", L"Two"};

INSTANTIATE_TEST_SUITE_P(
    Table, TabStripMenusCommands,
    testing::Values(
        CommandCase{"Close on a background tab", 3, 0, 2, 'C', {}, {L"Zero", L"One"}, L"Zero"},
        CommandCase{"Close on the active tab", 3, 2, 2, 'C', {}, {L"Zero", L"One"}, L"One"},
        CommandCase{"Shift+F10: the active tab's menu", 3, 1, -1, 'C', {}, {L"Zero", L"Two"}, L"Zero"},
        CommandCase{"Close others, from the active tab", 6, 2, 2, 'O', {}, {L"Zero", L"Two"}, L"Two"},
        CommandCase{"Close others: the page on screen among them", 6, 4, 2, 'O', {}, {L"Zero", L"Two"}, L"Two"},
        CommandCase{
            "Close others: the page on screen left of the tab", 6, 1, 4, 'O', {}, {L"Zero", L"Page number 4"}, L"Zero"},
        CommandCase{"Close others, two refuse",
                    6,
                    2,
                    2,
                    'O',
                    {L"One", L"Page number 4"},
                    {L"Zero", L"One", L"Two", L"Page number 4"},
                    L"Two"},
        CommandCase{"Close to the right", 6, 1, 2, 'R', {}, kThree, L"One"},
        CommandCase{"Close to the right, the page on screen among them", 6, 5, 2, 'R', {}, kThree, L"Two"},
        CommandCase{"Close to the right, one refuses",
                    6,
                    0,
                    1,
                    'R',
                    {L"Page number 3"},
                    {L"Zero", L"One", L"Page number 3"},
                    L"Zero"},
        CommandCase{"Close to the right with a dozen pages",
                    12,
                    11,
                    3,
                    'R',
                    {},
                    Join(kThree, Numbered(3, 3)),
                    L"Page number 3"}));

// The list of every page: each caption, the active one checked; choosing one
// makes it active and brings it into view. Its button shows when the tabs do
// not fit; its key, Ctrl+Shift+A, opens it from anywhere in the window.
TEST_F(TabStripMenus, TheListOfPagesReachesEveryPage) {
  EXPECT_FALSE(Layout().scrolls);
  SetFocus(Strip().Handle());
  const std::vector<MenuItem> three = WithMenuOpen({VK_ESCAPE}, [&] { PressKey('A', true, true); });
  EXPECT_EQ(three, (std::vector<MenuItem>{{L"Zero", true, true}, {L"One", true, false}, {L"Two", true, false}}));

  AddPages(30);
  form->Page1->SetCaption(L"Fish & chips");
  ASSERT_TRUE(Layout().scrolls);
  const int last = form->Pages->PageCount() - 1;
  const std::vector<MenuItem> all =
      WithMenuOpen({VK_END, VK_RETURN}, [&] { testing_support::ClickAt(Strip(), Centre(Layout().pageList)); });
  ASSERT_EQ(all.size(), static_cast<size_t>(last + 1));
  EXPECT_EQ(all[1].text, L"Fish && chips") << "an & is shown, not taken as an access key";
  EXPECT_TRUE(all[0].checked);
  EXPECT_EQ(form->Pages->ActivePageIndex(), last) << "the last item chosen";
  const StripLayout layout = Layout();
  EXPECT_TRUE(layout.Tab(last).visible && !layout.Tab(last).clipped) << "and brought into view";
  form->Pages->SetActivePageIndex(1);
  form->Edit1->SetFocus();
  WithMenuOpen({VK_HOME, VK_DOWN, VK_DOWN, VK_RETURN}, [&] { PressKey('A', true, true); });
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2) << "from a field on a page too";
}

}  // namespace
}  // namespace tabs_test
