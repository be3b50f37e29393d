// What screen readers see of the tab row through MSAA: the tabs and the
// active one, and the row's buttons named in the user's language. (What the
// calls answer when they cannot, MSAA's and UI Automation's alike, is tabled
// in AssistiveCallsTest.)

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "AssistiveClients.h"
#include "HostForm.h"
#include "RowWords.h"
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
               {0, tabs + 1, words->scrollLeft},
               {0, tabs + 2, words->scrollRight},
               {0, tabs + 3, words->allPages},
               {0, tabs + 4, words->CloseName(0, Captions())},
               {2, tabs + 4, words->CloseName(2, Captions())},
               {-1, tabs + 4, words->CloseName(-1, Captions())}};
  for (const auto& c : cases) {
    form->Pages->SetActivePageIndex(c.active);
    EXPECT_EQ(Name(c.id), c.name) << "child " << c.id << ", page " << c.active << " active";
  }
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

// The object speaks through IAccessible alone: asked for type information
// or names to dispatch by, it says it has none, and every output it was
// handed holds nothing rather than the caller's garbage.
TEST_F(TabStripAccessible, OffersNoTypeInformationAndSetsEveryOutput) {
  UINT count = 7;
  EXPECT_EQ(accessible->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(accessible->GetTypeInfoCount(nullptr), E_POINTER);
  auto* info = reinterpret_cast<ITypeInfo*>(0x5A5A);
  EXPECT_EQ(accessible->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), E_NOTIMPL);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(accessible->GetTypeInfo(0, LOCALE_USER_DEFAULT, nullptr), E_POINTER);
  wchar_t name0[] = L"accName";
  wchar_t name1[] = L"accRole";
  LPOLESTR names[] = {name0, name1};
  DISPID ids[] = {7, 7};
  EXPECT_EQ(accessible->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids), E_NOTIMPL);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  EXPECT_EQ(accessible->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, nullptr), E_POINTER);
}

}  // namespace
}  // namespace tabs_test
