// F6 in a form with a docked form: the docked form is a region of its own
// beside the form's own stops, a control that is hidden or holds nothing
// to focus is no region, and with a single region the focus stays.

#include "FormsFixture.h"
#include "forms/FormClass.h"

namespace forms_test {
namespace {

using FocusRegions = WithForms;

TEST_F(FocusRegions, AreTheFormsOwnStopsAndEachControlOnItThatHoldsAStop) {
  auto site = MakeUnowned<TTestForm>();
  TForm& guest = TFormClass::Of<TTestForm>().Create(*site);
  TForm& empty = Make<TForm>(*site, TForm::NoLayout{});
  auto hidden = MakeUnowned<TTestForm>();
  for (TForm* docked : {&guest, &empty, static_cast<TForm*>(hidden.get())}) docked->ManualDock(*site);
  guest.Show();
  empty.Show();
  site->Show();
  SetForegroundWindow(site->Handle());
  auto& guestForm = static_cast<TTestForm&>(guest);
  const HWND siteField = site->Edit1->Handle();
  const HWND guestField = guestForm.Edit1->Handle();
  site->Edit1->SetFocus();

  const auto press = [](bool shift) { testing_support::PressKey(VK_F6, false, shift); };
  press(false);
  EXPECT_EQ(GetFocus(), guestField) << "into the docked form, on its first stop";
  guestForm.NoButton->SetFocus();
  press(false);
  EXPECT_EQ(GetFocus(), siteField) << "round to the form's own stops, where the focus last was";
  press(true);
  EXPECT_EQ(GetFocus(), guestForm.NoButton->Handle()) << "back into the docked form, where the focus last was";

  guest.Hide();
  site->OkButton->SetFocus();
  for (const bool shift : {false, true}) {
    press(shift);
    EXPECT_EQ(GetFocus(), site->OkButton->Handle()) << "a single region: the focus stays";
  }
}

}  // namespace
}  // namespace forms_test
