// A page: new and empty, appended to its control, and taking its content
// along when it closes.

#include "HostForm.h"
#include "forms/Edit.h"
#include "forms/Screen.h"
#include "tests/support/Pump.h"

namespace tabs_test {
namespace {

using testing_support::Centre;
using testing_support::ClickAt;
using testing_support::Pump;

using TabSheet = WithHostForm;

TEST_F(TabSheet, ANewPageIsEmptyUncaptionedAndAppended) {
  auto page = MakeUnowned<TRzTabSheet>();
  // A page not yet in a control has no position, hence -1; 0 would mean the first page.
  EXPECT_EQ(page->PageIndex(), -1);
  EXPECT_EQ(page->Caption(), L"");
  EXPECT_EQ(page->ControlCount(), 0);
  TRzTabSheet& added = form->Pages->AddPage();
  EXPECT_EQ(added.Owner(), form->Pages) << "the control owns the pages it adds";
  EXPECT_EQ(added.Caption(), L"");
  // The form starts with three pages, at indexes 0 to 2, so the appended one lands at 3.
  EXPECT_EQ(added.PageIndex(), 3);
  EXPECT_EQ(form->Pages->ActivePageIndex(), 0) << "appending does not activate";
}

TEST_F(TabSheet, AClosedPageTakesItsContentAlong) {
  // The row's close button closes the active page, so Page1 must be active before the click.
  form->Pages->SetActivePageIndex(1);
  // Keep the handle now: closing the page nulls form->Edit1, and IsWindow needs the old value to
  // show that the window went too.
  const HWND edit = form->Edit1->Handle();
  ClickAt(Strip(), Centre(Layout().rowClose));
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(form->Page1, nullptr) << "the form's field forgets the page";
  EXPECT_EQ(form->Edit1, nullptr);
}

}  // namespace
}  // namespace tabs_test
