// The screen object: its list of live forms, and its cursor.

#include "FormsFixture.h"

namespace forms_test {
namespace {

using ScreenObject = WithForms;

// The whole application takes the cursor set here, and crDefault (0) hands the choice back to the
// window under the mouse.
TEST_F(ScreenObject, TheBusyCursorShowsOverEveryWindowUntilReset) {
  auto form = MakeUnowned<TTestForm>();
  form->Show();
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), -11);
  EXPECT_EQ(GetCursor(), wait);
  // Standard controls and the library's own windows alike answer WM_SETCURSOR with it.
  for (HWND window : {form->Handle(), form->Edit1->Handle(), form->OkButton->Handle()}) {
    // Clearing the cursor first means that the wait cursor seen below comes from the window's
    // answer, not from what SetCursor above left on screen.
    SetCursor(nullptr);
    EXPECT_TRUE(
        SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), wait);
  }
  Screen->SetCursor(crDefault);
  EXPECT_EQ(Screen->Cursor(), 0);
  // Cleared again, so the I-beam has to come from the edit control's own answer.
  SetCursor(nullptr);
  SendMessageW(form->Edit1->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->Edit1->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM)) << "the field shows its own cursor again";
}

TEST_F(ScreenObject, FormsJoinTheScreenListWhenBuiltAndLeaveItWhenDestroyed) {
  auto first = MakeUnowned<TTestForm>();
  auto second = MakeUnowned<TTestForm>();
  ASSERT_EQ(Screen->CustomFormCount(), 2);
  EXPECT_EQ(Screen->CustomForms(0), first.get());
  EXPECT_EQ(Screen->CustomForms(1), second.get());
  // The handle is read while the form lives, since first is null after the reset.
  const HWND window = first->Handle();
  first.reset();
  ASSERT_EQ(Screen->CustomFormCount(), 1);
  // The second form moves from index 1 to 0.
  EXPECT_EQ(Screen->CustomForms(0), second.get());
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace forms_test
