// A button whose click handler destroys the button's own form.

#include "FormsFixture.h"
#include "forms/FormClass.h"

namespace forms_test {
namespace {

using testing_support::Click;

using Button = WithForms;

TEST_F(Button, AHandlerMayDestroyTheFormWhoseButtonItHandles) {
  // The test executable poisons freed memory: touching the destroyed form
  // or button after the handler returns would crash here.
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  bool ran = false;
  form->onAction = [&](TObject* sender) {
    ran = true;
    EXPECT_EQ(sender, form->ActionButton);
    form.reset();
  };
  const HWND button = form->ActionButton->Handle();
  Click(button);
  EXPECT_TRUE(ran);
  EXPECT_EQ(form, nullptr);
  EXPECT_FALSE(IsWindow(button));
  EXPECT_EQ(Screen->CustomFormCount(), 0);
}

}  // namespace
}  // namespace forms_test
