// The tab row's menus, through the system's own popup menus driven as a user
// drives them: a tab's menu, its items greyed out where they would close
// nothing, and the list of every page from its button and its key. (What
// each item does is a command of the row, tabled in RowCommandsTest.)

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "HostForm.h"
#include "RowWords.h"
#include "tests/support/OutOfMemory.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::NothingPending;
using testing_support::PressKey;
using testing_support::Pump;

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
    AnswerNextMenu(keys, &seen);
    open();
    Pump();
    EXPECT_TRUE(NothingPending()) << "no menu showed";
    testing_support::CancelPending();
    return seen;
  }
};

using TabStripMenus = WithMenus;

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

// However opening the list of pages fails (telling screen readers that it
// opens allocates), it is not left marked open: it opens the next time.
TEST_F(TabStripMenus, TheListOfPagesOpensAgainAfterOpeningItFailed) {
  AnswerNextMenu({VK_ESCAPE});
  long allowed = 0;
  for (; !NothingPending() && allowed < 2000; ++allowed) {
    testing_support::CallWithoutMemory([&] { return RunCommand(Strip(), RowCommand::ShowPageList, nullptr) ? 1 : 0; },
                                       allowed);
    if (Strip().PageListOpen()) {
      ADD_FAILURE() << "the list stays marked open after a failure with " << allowed << " allocations";
      break;
    }
  }
  EXPECT_TRUE(NothingPending()) << "the list never opened again";
  testing_support::CancelPending();
}

}  // namespace
}  // namespace tabs_test
