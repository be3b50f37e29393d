// What screen readers see of the tab row through MSAA: the tabs and the
// active one, the row's buttons named in the user's language, nothing that
// reaches behind a modal dialog, and an error code, never an exception, when
// memory runs out.

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "AssistiveClients.h"
#include "HostForm.h"
#include "RowWords.h"
#include "tests/support/OutOfMemory.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Pump;

class TabStripAccessible : public WithHostForm {
 protected:
  void SetUp() override {
    WithHostForm::SetUp();
    ASSERT_EQ(AccessibleObjectFromWindow(Strip().Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&accessible)),
              S_OK);
    ASSERT_NE(accessible, nullptr);
  }
  void TearDown() override {
    if (accessible) accessible->Release();
    accessible = nullptr;
    WithHostForm::TearDown();
  }

  // A number the object answers for a child; fails the test on an error.
  long Number(HRESULT (IAccessible::*get)(VARIANT, VARIANT*), long id) {
    VARIANT answer;
    VariantInit(&answer);
    EXPECT_EQ((accessible->*get)(ChildId(id), &answer), S_OK) << "child " << id;
    EXPECT_EQ(answer.vt, VT_I4) << "child " << id;
    const long value = answer.vt == VT_I4 ? answer.lVal : -1;
    VariantClear(&answer);
    return value;
  }
  long State(long id) { return Number(&IAccessible::get_accState, id); }
  long Role(long id) { return Number(&IAccessible::get_accRole, id); }
  std::wstring Name(long id) {
    BSTR name = nullptr;
    EXPECT_EQ(accessible->get_accName(ChildId(id), &name), S_OK) << "child " << id;
    std::wstring text(name ? name : L"");
    SysFreeString(name);
    return text;
  }

  IAccessible* accessible = nullptr;
};

TEST_F(TabStripAccessible, ScreenReadersSeeTheTabsAndTheActiveOne) {
  form->Pages->SetActivePageIndex(1);
  long count = 0;
  ASSERT_EQ(accessible->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 4) << "three tabs and the row's close button";
  EXPECT_EQ(Role(CHILDID_SELF), ROLE_SYSTEM_PAGETABLIST);
  const wchar_t* names[] = {L"Zero", L"One", L"Two"};
  for (long id = 1; id <= 3; ++id) {
    EXPECT_EQ(Name(id), names[id - 1]);
    EXPECT_EQ((State(id) & STATE_SYSTEM_SELECTED) != 0, id == 2) << "tab " << id;
    EXPECT_EQ(State(id) & STATE_SYSTEM_UNAVAILABLE, 0) << "tab " << id;
    EXPECT_EQ(Role(id), ROLE_SYSTEM_PAGETAB);
  }
  // Its default action switches pages, carried out by the strip's own loop.
  EXPECT_EQ(accessible->accDoDefaultAction(ChildId(3)), S_OK);
  Pump();
  EXPECT_EQ(form->Pages->ActivePageIndex(), 2);
}

// The row itself and its buttons are named in the user's language, the
// close button after the page it closes.
TEST_F(TabStripAccessible, ScreenReadersHearTheRowsButtonsNamedInTheUsersLanguage) {
  const RowWords* words = WordsOfThisRun();
  ASSERT_NE(words, nullptr) << "no words written for language " << GetUserDefaultUILanguage();
  AddPages(20);
  ASSERT_TRUE(Layout().scrolls);
  const long tabs = form->Pages->PageCount();
  const struct {
    int active;
    long id;
    std::wstring name;
  } cases[] = {{0, CHILDID_SELF, words->row},
               {0, tabs + 1, words->CloseName(0, Captions())},
               {2, tabs + 1, words->CloseName(2, Captions())},
               {-1, tabs + 1, words->CloseName(-1, Captions())},
               {0, tabs + 2, words->scrollLeft},
               {0, tabs + 3, words->scrollRight},
               {0, tabs + 4, words->allPages}};
  for (const auto& c : cases) {
    form->Pages->SetActivePageIndex(c.active);
    EXPECT_EQ(Name(c.id), c.name) << "child " << c.id << ", page " << c.active << " active";
  }
}

// While a modal dialog disables the window behind it, the row says it
// cannot be used, and every action asked of it is refused: at once, or when
// it comes to be carried out if the dialog came up meanwhile.
TEST_F(TabStripAccessible, NothingReachesBehindAModalDialog) {
  form->Pages->SetActivePageIndex(1);
  const long rowClose = form->Pages->PageCount() + 1;
  EnableWindow(form->Handle(), FALSE);
  for (const long id : {long{CHILDID_SELF}, 1L, 2L, 3L, rowClose}) {
    EXPECT_NE(State(id) & STATE_SYSTEM_UNAVAILABLE, 0) << "child " << id;
  }
  const struct {
    const char* what;
    std::function<HRESULT()> call;
  } actions[] = {
      {"accSelect", [&] { return accessible->accSelect(SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS, ChildId(3)); }},
      {"accDoDefaultAction on a tab", [&] { return accessible->accDoDefaultAction(ChildId(1)); }},
      {"accDoDefaultAction on the close button", [&] { return accessible->accDoDefaultAction(ChildId(rowClose)); }},
  };
  for (const auto& action : actions) {
    EXPECT_EQ(action.call(), E_ACCESSDENIED) << action.what;
  }
  Pump();
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"One", L"Two"}));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 1);

  // Asked before the dialog came up, carried out after: refused then.
  EnableWindow(form->Handle(), TRUE);
  ASSERT_EQ(accessible->accDoDefaultAction(ChildId(rowClose)), S_OK);
  ASSERT_EQ(accessible->accDoDefaultAction(ChildId(3)), S_OK);
  EnableWindow(form->Handle(), FALSE);
  Pump();
  EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Zero", L"One", L"Two"}));
  EXPECT_EQ(form->Pages->ActivePageIndex(), 1);
  EXPECT_EQ(form->closeQueries, 0) << "OnClose was not even asked";
  EnableWindow(form->Handle(), TRUE);
}

// An action asked for a tab goes to that tab's page, even if pages before it
// went in the meantime.
TEST_F(TabStripAccessible, AnActionFollowsItsTabWhenPagesGoBeforeItIsCarriedOut) {
  ASSERT_EQ(accessible->accDoDefaultAction(ChildId(3)), S_OK);
  form->Pages->SetActivePageIndex(1);
  ASSERT_TRUE(form->Pages->CloseActivePage());
  Pump();
  EXPECT_EQ(form->Pages->ActivePage(), form->Page2);
}

// A screen reader's call must not end in a C++ exception thrown into its
// caller. With no memory left, every method answers as usual or with an
// error code; a tab's name, which is copied, with E_OUTOFMEMORY.
TEST_F(TabStripAccessible, ScreenReadersGetAnErrorCodeWhenMemoryRunsOut) {
  // A caption too long to be copied without memory of its own.
  form->Page0->SetCaption(L"A caption longer than a short string holds");
  const VARIANT self = ChildId(CHILDID_SELF);
  const VARIANT first = ChildId(1);
  long number = 0;
  BSTR text = nullptr;
  VARIANT answer;
  VariantInit(&answer);
  const struct {
    const char* method;
    std::function<HRESULT()> call;
    bool needsMemory;
  } calls[] = {
      {"get_accChildCount", [&] { return accessible->get_accChildCount(&number); }, false},
      {"get_accName", [&] { return accessible->get_accName(first, &text); }, true},
      {"get_accRole", [&] { return accessible->get_accRole(first, &answer); }, false},
      {"get_accState", [&] { return accessible->get_accState(first, &answer); }, false},
      {"get_accKeyboardShortcut", [&] { return accessible->get_accKeyboardShortcut(self, &text); }, false},
      {"get_accFocus", [&] { return accessible->get_accFocus(&answer); }, false},
      {"get_accSelection", [&] { return accessible->get_accSelection(&answer); }, false},
      {"get_accDefaultAction", [&] { return accessible->get_accDefaultAction(first, &text); }, false},
      {"accSelect", [&] { return accessible->accSelect(SELFLAG_TAKESELECTION, first); }, false},
      {"accLocation", [&] { return accessible->accLocation(&number, &number, &number, &number, first); }, false},
      {"accNavigate", [&] { return accessible->accNavigate(NAVDIR_FIRSTCHILD, self, &answer); }, false},
      {"accHitTest", [&] { return accessible->accHitTest(0, 0, &answer); }, false},
      {"accDoDefaultAction", [&] { return accessible->accDoDefaultAction(first); }, false},
  };
  for (const auto& c : calls) {
    const testing_support::AnswerWithoutMemory result = testing_support::CallWithoutMemory(c.call);
    EXPECT_FALSE(result.threw) << c.method;
    if (c.needsMemory) {
      EXPECT_EQ(result.result, E_OUTOFMEMORY) << c.method;
    } else {
      EXPECT_TRUE(result.result == S_OK || result.result == S_FALSE || result.result == E_OUTOFMEMORY)
          << c.method << " answered 0x" << std::hex << static_cast<unsigned long>(result.result);
    }
    if (text) SysFreeString(text);
    text = nullptr;
    VariantClear(&answer);
  }
  Pump();
}

}  // namespace
}  // namespace tabs_test
