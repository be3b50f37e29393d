// A button whose click handler destroys the button's own form, or clears
// the very handler that is running.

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

TEST_F(Button, AHandlerMayClearItsOwnEventAndStillUseWhatItCaptured) {
  // The closure's captures live on the heap, which the test executable
  // poisons when freed: a handler run from the event itself would read
  // garbage once it cleared the event.
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  TButton& button = *form->ActionButton;
  std::wstring seen;
  button.OnClick = [&button, &seen, text = std::wstring(100, L'字')](TObject*) {
    button.OnClick = nullptr;
    seen = text;
  };
  Click(button);
  EXPECT_EQ(seen, std::wstring(100, L'字'));
  EXPECT_FALSE(button.OnClick);
}

}  // namespace
}  // namespace forms_test
