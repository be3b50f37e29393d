// The page control through real window messages: activation, keys, focus,
// pages destroyed from elsewhere, the row's height, and that pages leave
// nothing behind. (The close rule and its neighbours are the row's commands,
// tabled in RowCommandsTest.)

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <functional>
#include <memory>
#include <string>

#include "HostForm.h"
#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/Handles.h"
#include "forms/LayoutDocument.h"
#include "forms/LayoutLoader.h"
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

using PageControl = WithHostForm;

TEST_F(PageControl, OnlyTheActivePageIsShownAndAnIndexOutOfRangeLeavesNone) {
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

// A layout chooses the page on show by its place, ahead of the pages it
// names: the choice waits until they exist.
TEST(PageControlLayout, TabIndexChoosesAPageThatComesLaterInTheLayout) {
  auto form = forms::MakeUnowned<forms::TForm>(forms::TForm::NoLayout{});
  forms::ApplyLayout(*form, forms::ParseLayout(L"TForm",
                                               "[Form1: TForm]\n"
                                               "[Pages: TRzPageControl in Form1]\n"
                                               "TabIndex = 1\n"
                                               "[Page0: TRzTabSheet in Pages]\n"
                                               "[Page1: TRzTabSheet in Pages]\n"));
  const auto* pages = static_cast<TRzPageControl*>(form->FindComponent(L"Pages"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
}

// The windows of a closing page go before the page before it is activated:
// the focus they held must still be handed on.
TEST_F(PageControl, ClosingThePageThatHasTheFocusHandsItOn) {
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

// A handler asked about a page in the background may destroy that page itself:
// from then on the page shown is the active one again, and nothing closes twice.
TEST_F(PageControl, AHandlerMayDestroyTheBackgroundPageItIsAskedAbout) {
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

TEST_F(PageControl, ClickingATabActivatesItAndTheFocusGoesWhereItWas) {
  form->Pages->SetActivePageIndex(1);
  form->Edit2->SetFocus();
  ClickAt(Strip(), Centre(Layout().Tab(2).caption));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
  EXPECT_EQ(GetFocus(), Strip().Handle()) << "an empty page leaves the focus on the tabs";
  ClickAt(Strip(), Centre(Layout().Tab(1).caption));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 1);
  EXPECT_EQ(GetFocus(), form->Edit2->Handle()) << "back to the control that had it";
}

// The page keys work wherever the focus is in the window, a field on a page
// included, as Ctrl+Tab does: Ctrl+W closes the active page through the
// rule, as Ctrl+F4 does, and Ctrl+number chooses a page.
TEST_F(PageControl, PageKeysWorkFromAFieldOnAPage) {
  form->allowClose = [](int active) { return active > 0; };
  form->Pages->SetActivePageIndex(1);
  form->Edit1->SetFocus();
  PressKey('3', true);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
  form->Pages->SetActivePageIndex(1);
  form->Edit1->SetFocus();
  PressKey('W', true);
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"Two"}));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0);
  PressKey('W', true);
  EXPECT_EQ(form->Pages->PageCount(), 2) << "the first page refuses";
  EXPECT_EQ(form->closeQueries, 2);
}

TEST_F(PageControl, CtrlF4ClosesTheActivePageThroughTheRule) {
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

// Pages destroyed by their owner, not closed through the tabs.
// The form goes with its pages before the page control (they came later):
// no page is chosen on the way and no OnChange of the form's runs.
TEST_F(PageControl, AFormTakingItsPagesDownTellsNoHandler) {
  auto changes = std::make_shared<int>(0);
  form->Pages->SetActivePageIndex(2);
  form->Pages->OnChange = [changes](TObject*) { ++*changes; };
  form.reset();
  EXPECT_EQ(*changes, 0);
}

TEST_F(PageControl, DestroyingAPageElsewhereChangesTheActivePageOnlyWhenItWasActive) {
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

TEST_F(PageControl, TheRowHeightAndTabsFollowTheDensity) {
  EXPECT_EQ(Strip().Height(), form->Pages->FixedDimension());
  EXPECT_EQ(form->Pages->FixedDimension(), testing_support::AtRunDpi({26, 39}));
  const int width = Layout().Tab(0).rect.right;
  form->Page0->SetCaption(L"A much longer caption");
  EXPECT_GT(Layout().Tab(0).rect.right, width) << "a new caption is measured again";
}

TEST_F(PageControl, OpeningAndClosingPagesLeavesNoGdiObjectOrWindowBehind) {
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

// A button that counts the keys offered to it before the focused control sees them.
class TKeyWitness : public TButton {
 public:
  using TButton::TButton;
  int offered = 0;
  bool DialogKey(const KeyPress& key) override {
    ++offered;
    return TButton::DialogKey(key);
  }
};

// A key goes to the focused control, its parents and what is shown in its
// window: a control on a page in the background is passed over, however
// many pages there are, and so is every other control on such a page.
TEST_F(PageControl, AKeyIsOfferedToNoControlOnAHiddenPage) {
  TKeyWitness& hidden = Make<TKeyWitness>(*form->Page2);
  hidden.SetParent(form->Page2);
  TKeyWitness& shown = Make<TKeyWitness>(*form);
  shown.SetParent(form.get());
  form->Pages->SetActivePageIndex(1);
  form->Edit1->SetFocus();
  Pump();
  for (const UINT key : {UINT{'A'}, UINT{VK_TAB}, UINT{VK_RETURN}}) PressKey(key);
  EXPECT_EQ(hidden.offered, 0) << "a control on a hidden page";
  EXPECT_GT(shown.offered, 0) << "a control on show is offered the keys its window does not take";
}

}  // namespace
}  // namespace tabs_test
