// Docking a form into another control: the docked form goes with its owner.

#include "FormsFixture.h"
#include "forms/FormClass.h"

namespace forms_test {
namespace {

using FormDocking = WithForms;

TEST_F(FormDocking, ADockedFormGoesWithItsOwner) {
  auto host = MakeUnowned<TTestForm>();
  TForm& guest = TFormClass::Of<TTestForm>().Create(*host);
  guest.ManualDock(host.get());
  const HWND guestWindow = guest.Handle();
  EXPECT_EQ(Screen->CustomFormCount(), 2);
  host.reset();
  EXPECT_FALSE(IsWindow(guestWindow));
  EXPECT_EQ(Screen->CustomFormCount(), 0);
}

}  // namespace
}  // namespace forms_test
