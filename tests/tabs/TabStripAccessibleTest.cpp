// What screen readers see of the tab row: the tabs and the active one, the
// row's buttons named in the user's language, and an error code, never an
// exception, when memory runs out.

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "HostForm.h"
#include "RowWords.h"
#include "tests/support/OutOfMemory.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Pump;

using TabStripAccessible = WithHostForm;

VARIANT ChildId(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

TEST_F(TabStripAccessible, ScreenReadersSeeTheTabsAndTheActiveOne) {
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

// The row itself and its buttons are named in the user's language, the
// close button after the page it closes.
TEST_F(TabStripAccessible, ScreenReadersHearTheRowsButtonsNamedInTheUsersLanguage) {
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
TEST_F(TabStripAccessible, ScreenReadersGetAnErrorCodeWhenMemoryRunsOut) {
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

}  // namespace
}  // namespace tabs_test
