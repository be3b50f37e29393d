// A control and its window through the owner tree: a destroyed control
// takes its window along and leaves no published field pointing at it, and
// a control owned elsewhere goes with the window it lives in.

#include "FormsFixture.h"
#include "forms/FormClass.h"

namespace forms_test {
namespace {

using WinControl = WithForms;

TEST_F(WinControl, DestroyingAControlReleasesItsWindowAndClearsThePublishedField) {
  auto form = MakeUnowned<TTestForm>();
  const HWND edit = form->Edit1->HandleNeeded();
  ASSERT_TRUE(IsWindow(edit));
  form->DestroyComponent(*form->Edit1);
  EXPECT_EQ(form->Edit1, nullptr);
  EXPECT_EQ(form->FindComponent(L"Edit1"), nullptr);
  EXPECT_FALSE(IsWindow(edit));
}

TEST_F(WinControl, AControlOwnedElsewhereGoesWithTheWindowItLivesIn) {
  auto owner = MakeUnowned<TTestForm>();
  auto site = MakeUnowned<TTestForm>();
  TForm& guest = TFormClass::Of<TTestForm>().Create(*owner);
  guest.ManualDock(*site);
  const int owned = owner->ComponentCount();
  site.reset();
  EXPECT_EQ(owner->ComponentCount(), owned - 1) << "the owner no longer holds the destroyed form";
  EXPECT_EQ(Screen->CustomFormCount(), 1);
}

}  // namespace
}  // namespace forms_test
